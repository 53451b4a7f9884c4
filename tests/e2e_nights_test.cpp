// A night happens once, end to end: whatever stopped a night, the next run
// finishes it with each greeting and the listing posted once; two program
// directories on one board post each once; --catch-up makes the nights that
// were missed, each with its own date; a run that passes midnight stays on
// the day it began for; and --check says what each night holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "area_checks.h"
#include "binary_runner.h"
#include "board_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ConfiguredBoard;
using testing_support::ExpectWholeArea;
using testing_support::ReadBytes;
using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TestUser;

struct Header {
  int number;
  std::string sender, recipient, subject, date, time;
  int weekday;
};

std::string Field(const std::string& record, std::size_t at, std::size_t width) {
  const std::string field = record.substr(at, width);
  return field.substr(0, field.find('\0'));
}

std::vector<Header> Headers(const fs::path& area) {
  const std::string control = ReadBytes(area / "MESSAGE.CTL");
  std::vector<Header> headers;
  for (std::size_t at = 0; at + 128 <= control.size(); at += 128) {
    const std::string r = control.substr(at, 128);
    headers.push_back({static_cast<unsigned char>(r[1]) | static_cast<unsigned char>(r[2]) << 8,
                       Field(r, 3, 31), Field(r, 34, 31), Field(r, 65, 31), Field(r, 96, 8),
                       Field(r, 107, 5), static_cast<unsigned char>(r[113])});
  }
  return headers;
}

// How many headers of the area stand for each "recipient date" of a subject.
std::map<std::string, int> Posts(const fs::path& area, const std::string& subject) {
  std::map<std::string, int> posts;
  for (const Header& h : Headers(area)) {
    if (h.subject == subject) ++posts[h.recipient + " " + h.date];
  }
  return posts;
}

// Three users to greet on 15 March 1996 and one who is not.
struct NightBoard : ConfiguredBoard {
  NightBoard() : ConfiguredBoard("ALL") {
    board.WriteUsers({{"JANE CITIZEN", "19960305", "Perth", "20", "19700315"},
                      {"JOHN CITIZEN", "19960305", "Hobart", "20", "19800315"},
                      {"ANN ADAMS", "19960305", "Perth", "20", "19700315"},
                      {"OLD TIMER", "19900101", "Perth", "20", "19500315"}});
  }
  // Each of today's greetings and the listing stands once, each whole.
  void ExpectTheNightOnce() const {
    EXPECT_EQ(Posts(greetings, "Happy Birthday"),
              (std::map<std::string, int>{{"ANN ADAMS  3-15-96", 1},
                                          {"JANE CITIZEN  3-15-96", 1},
                                          {"JOHN CITIZEN  3-15-96", 1}}));
    EXPECT_EQ(Posts(listing, "Todays Birthday Listings"),
              (std::map<std::string, int>{{"Sam Sysop  3-15-96", 1}}));
    ExpectWholeArea(greetings);
    ExpectWholeArea(listing);
  }
};

class Nights : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

TEST_F(Nights, ANightStoppedHalfWayIsFinishedByTheNextRun) {
  // Stopped by a signal after the first greeting, in the pause a terminal
  // run makes to show it.
  {
    NightBoard run;
    RunOptions options = run.Options();
    options.terminal = true;
    options.signalWhen = "Writing Msg #42";
    ASSERT_EQ(RunBinary(CANDELA_BINARY, options).status, 128 + SIGTERM);
    EXPECT_EQ(Headers(run.greetings).size(), 3u);
    RunResult next = run.Run();
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_NE(next.out.find("Posted before: Msg #42 To JANE CITIZEN\nWriting Msg #43 To JOHN "
                            "CITIZEN\nWriting Msg #44 To ANN ADAMS\nWriting Msg #8 To Sam Sysop\n"),
              std::string::npos)
        << next.out;
    run.ExpectTheNightOnce();
  }
  // Killed at moments through the run, again and again, then run whole.
  {
    NightBoard run;
    auto started = std::chrono::steady_clock::now();
    {
      NightBoard timing;
      ASSERT_EQ(timing.Run().status, 0);
    }
    const long whole = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
    std::random_device seed;
    const unsigned seedValue = seed();
    SCOPED_TRACE("seed " + std::to_string(seedValue));
    std::mt19937 random(seedValue);
    std::uniform_int_distribution<long> moment(0, whole);
    for (int kill = 0; kill < 8; ++kill) {
      RunOptions options = run.Options();
      options.signal = SIGKILL;
      options.signalAfterMs = static_cast<int>(moment(random) / 1000);
      RunBinary(CANDELA_BINARY, options);
    }
    RunResult next = run.Run();
    ASSERT_EQ(next.status, 0) << next.err;
    run.ExpectTheNightOnce();
  }
}

// Root writes anywhere: the board is nobody's and the run is nobody's, so
// that the bulletin directory can be read only.
TEST_F(Nights, AReadOnlyBulletinDirectoryStopsTheNightBeforeItsFirstPost) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become nobody";
  if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is not installed";
  NightBoard run;
  for (auto& entry : fs::recursive_directory_iterator(run.board.dir.path))
    ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
  ::chmod(run.board.dir.path.c_str(), 0755);
  ::chmod(run.bulletins.c_str(), 0555);
  RunOptions options = run.Options();
  options.fakeTime.clear();  // faketime's shared memory is root's
  options.arguments = {"--date=1996-03-15"};
  options.through = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  RunResult stopped = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.err, "candela: Permission denied: " + (run.bulletins / "BIRTHDAY").string() +
                             " (candela.cfg line 3: the bulletin directory)\n");
  EXPECT_EQ(Headers(run.greetings).size(), 2u) << "nothing posted";
  ::chmod(run.bulletins.c_str(), 0755);
  RunResult next = RunBinary(CANDELA_BINARY, options);
  ASSERT_EQ(next.status, 0) << next.err;
  run.ExpectTheNightOnce();
}

// Another PVKPATH on the same areas: the message base, not the program's
// own directory, says what was posted.
TEST_F(Nights, TwoProgramDirectoriesOnOneBoardPostEachGreetingOnce) {
  NightBoard run;
  ASSERT_EQ(run.Run().status, 0);
  const fs::path other = run.board.dir / "other";
  fs::create_directories(other);
  fs::copy_file(run.board.program / "candela.cfg", other / "candela.cfg");
  RunOptions options = run.Options();
  options.env = {"GTPATH=" + run.board.host.string(), "PVKPATH=" + other.string()};
  RunResult second = RunBinary(CANDELA_BINARY, options);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out.find("Writing Msg"), std::string::npos) << second.out;
  run.ExpectTheNightOnce();
}

// Two nights missed: --catch-up=3 makes each with its own date and weekday,
// oldest first, and today's bulletins last; run again, it posts nothing.
TEST_F(Nights, CatchingUpTwoMissedNights) {
  ConfiguredBoard run("ALL");
  run.board.WriteUsers({{"WED NESDAY", "19960305", "Perth", "20", "19700313"},
                        {"THU RSDAY", "19960305", "Perth", "20", "19700314"},
                        {"FRI DAY", "19960305", "Perth", "20", "19700315"}});
  RunOptions options = run.Options();
  options.arguments = {"--catch-up=3"};
  RunResult result = RunBinary(CANDELA_BINARY, options);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("13/03/96\nWriting Msg #42 To WED NESDAY\nWriting Msg #8 To Sam Sysop\n"
                            "14/03/96\nWriting Msg #43 To THU RSDAY\nWriting Msg #9 To Sam Sysop\n"
                            "15/03/96\nWriting Msg #44 To FRI DAY\nWriting Msg #10 To Sam Sysop\n"),
            std::string::npos)
      << result.out;
  const std::vector<Header> greetings = Headers(run.greetings);
  ASSERT_EQ(greetings.size(), 5u);
  // 13 March 1996 was a Wednesday: weekday code 4.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(greetings[2 + i].date, " 3-1" + std::to_string(3 + i) + "-96");
    EXPECT_EQ(greetings[2 + i].weekday, 4 + i);
  }
  const std::string texts = ReadBytes(run.greetings / "GTMSGS" / "00005.MES");
  for (const char* day :
       {"Wednesday, 13th March 1996", "Thursday, 14th March 1996", "Friday, 15th March 1996"})
    EXPECT_NE(texts.find(day), std::string::npos) << day;
  const std::string bulletin = ReadBytes(run.bulletins / "BIRTHDAY");
  EXPECT_NE(bulletin.find("Friday, 15th March 1996"), std::string::npos);
  EXPECT_NE(bulletin.find("FRI DAY"), std::string::npos);
  EXPECT_EQ(bulletin.find("THU RSDAY"), std::string::npos);

  const auto before = testing_support::TreeSnapshot(run.board.dir.path);
  RunResult again = RunBinary(CANDELA_BINARY, options);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("13/03/96: posted before\n14/03/96: posted before\n"
                           "15/03/96: posted before\n"),
            std::string::npos)
      << again.out;
  EXPECT_EQ(testing_support::TreeSnapshot(run.board.dir.path), before) << "nothing written";
}

// The host's dates begin on 1 January 1980: a catch-up makes no night
// before it.
TEST_F(Nights, ACatchUpBeginsNoEarlierThanTheHostsFirstDay) {
  ConfiguredBoard run("ALL");
  run.board.WriteUsers({{"NEW YEAR", "19791231", "Perth", "20", "19601231"}});
  RunOptions options = run.Options();
  options.arguments = {"--date=1980-01-02", "--catch-up=5", "--dry-run"};
  RunResult result = RunBinary(CANDELA_BINARY, options);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("\n01/01/80\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("/79\n"), std::string::npos) << result.out;
}

// A run that begins a second before New Year and passes midnight greets every
// user due on 31 December, and every date it writes is that day's. Its clock
// steps a millisecond at each reading, not with real time, so that where
// midnight falls (about the thousandth greeting) does not hang on how fast the
// machine is.
TEST_F(Nights, ARunAcrossNewYearsMidnightStaysOnItsDay) {
  ConfiguredBoard run("ALL");
  std::vector<TestUser> users;
  for (int i = 0; i < 2000; ++i)
    users.push_back({"USER " + std::to_string(i), "20261201", "Perth", "20", "19801231"});
  run.board.WriteUsers(users);
  RunResult result = run.Run("@2026-12-31 23:59:59 i0.001");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<Header> headers = Headers(run.greetings);
  ASSERT_EQ(headers.size(), 2002u) << "every user due is greeted";
  bool pastMidnight = false;
  for (std::size_t i = 2; i < headers.size(); ++i) {
    EXPECT_EQ(headers[i].date, "12-31-26");
    EXPECT_EQ(headers[i].weekday, 5);  // a Thursday
    pastMidnight = pastMidnight || headers[i].time.rfind("24:", 0) == 0;
  }
  EXPECT_TRUE(pastMidnight) << "the run passed midnight";
  const std::string texts = ReadBytes(run.greetings / "GTMSGS" / "00030.MES");
  EXPECT_NE(texts.find("Thursday, 31st December 2026"), std::string::npos);
  EXPECT_NE(texts.find("Posted by CANDELA v1.04\xE1 2026"), std::string::npos);
  EXPECT_EQ(texts.find("2027"), std::string::npos);
  EXPECT_EQ(ReadBytes(run.listing / "MESSAGE.CTL").substr(2 * 128 + 96, 8), "12-31-26");
}

// --check tells, for each night of the catch-up, what is posted and what a
// run would post: a night not run, one done and one half done.
TEST_F(Nights, TheCheckTellsWhatEachNightHolds) {
  ConfiguredBoard run("ALL");
  run.board.WriteUsers({{"WED NESDAY", "19960305", "Perth", "20", "19700313"},
                        {"THU RSDAY", "19960305", "Perth", "20", "19700314"}});
  RunOptions options = run.Options();
  options.arguments = {"--date=1996-03-14"};
  ASSERT_EQ(RunBinary(CANDELA_BINARY, options).status, 0);  // #42 and listing #8
  // Half done: a second user due on 14 March came after that night's run.
  run.board.WriteUsers({{"WED NESDAY", "19960305", "Perth", "20", "19700313"},
                        {"THU RSDAY", "19960305", "Perth", "20", "19700314"},
                        {"ALSO THURSDAY", "19960305", "Perth", "20", "19700314"}});
  options.arguments = {"--check", "--catch-up=3"};
  RunResult check = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_NE(
      check.out.find("\n13/03/96: nothing posted yet; a run posts greeting #43 and listing #9\n"
                     "14/03/96: greeting #42 and listing #8 posted; a run posts greeting #44\n"
                     "Today 15/03/96: nothing posted yet; a run posts listing #10\n"),
      std::string::npos)
      << check.out;
  options.arguments = {"--catch-up=3"};
  ASSERT_EQ(RunBinary(CANDELA_BINARY, options).status, 0);
  options.arguments = {"--check", "--catch-up=2"};
  check = RunBinary(CANDELA_BINARY, options);
  EXPECT_NE(check.out.find("\n14/03/96: greetings #42 and #44, and listing #8 posted; a run posts "
                           "nothing new\n"
                           "Today 15/03/96: listing #10 posted; a run posts nothing new\n"),
            std::string::npos)
      << check.out;
}

}  // namespace
