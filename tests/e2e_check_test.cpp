// --check on the real binary: one line per check, nothing written, and a
// failing check for every board on which a run really stops, naming the
// same path in the same words as the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "binary_runner.h"
#include "board_fixture.h"
#include "messages/undo_record.h"

namespace {

using testing_support::ConfiguredBoard;
using testing_support::HeaderWithNumber;
using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TreeSnapshot;
using testing_support::WriteBytes;

struct CheckBoard : ConfiguredBoard {
  CheckBoard() : ConfiguredBoard("10 20 30") {
    board.WriteUsers({{"ANN ADAMS", "19960305", "Perth", "20", "19700101"},
                      {"JANE CITIZEN", "19960305", "Perth", "20", "19700315"},
                      {"OLD TIMER", "19950101", "Hobart", "20", "19500315"}});
  }
  RunResult Check(std::vector<std::string> more = {}) const {
    RunOptions options = Options();
    options.arguments = {"--check"};
    options.arguments.insert(options.arguments.end(), more.begin(), more.end());
    return RunBinary(CANDELA_BINARY, options);
  }
};

class Checks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

TEST_F(Checks, AGoodBoard) {
  CheckBoard run;
  auto before = TreeSnapshot(run.board.dir.path);
  RunResult result = run.Check();
  const std::string dir = run.board.dir.str();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            "GTPATH: " + dir + "/gt\n" +                            //
                "PVKPATH: " + dir + "/candela\n" +                  //
                "Date: Friday, 15th March 1996\n" +                 //
                "gt.cnf: LR directory " + dir + "/lr\n" +           //
                "candela.cfg: " + dir + "/candela/candela.cfg\n" +  //
                "SCHEDULE.BBS: node 012/345\n" +                    //
                "sysop.bbs: 1 line: the board's name comes from NODELIST.BBS\n" +
                "NODELIST.BBS: the line of node 012/345\n" +
                "Board and sysop: board The Test Board, sysop Sam Sysop\n" +
                "Greeting filter: 10 20 30\n" + "User file: " + dir +
                "/gt/_user.ctl: 3 user records, 2 birthdays today, 1 user to greet\n" +
                "Greeting area: " + dir + "/greetings: message #42 for 1 greeting today\n" +
                "Listing area: " + dir + "/sysop: message #8 for 1 listing today\n" +
                "Bulletins: " + dir + "/bulletins/BIRTHDAY and " + dir +
                "/bulletins/BIRTHDAY.cbs\n" + "Scratch files: " + dir +
                "/candela: candela.rpt and msg2sys.lst can be made\n" +
                "Result: a run would complete\n");
  EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);

  // Another day, in a terminal: plain lines still, and that day's birthdays.
  RunOptions options = run.Options();
  options.arguments = {"--check", "--date=1996-01-02"};
  options.terminal = true;
  RunResult another = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(another.status, 0);
  EXPECT_EQ(another.out.find('\x1b'), std::string::npos);
  EXPECT_NE(another.out.find("Date: Tuesday, 2nd January 1996\r\n"), std::string::npos);
  EXPECT_NE(another.out.find("3 user records, 0 birthdays today, 0 users to greet\r\n"),
            std::string::npos);
  EXPECT_NE(another.out.find("/greetings: next message #42, no greeting today\r\n"),
            std::string::npos);
  EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);
}

TEST_F(Checks, AnUndoRecordIsReportedAndLeftAlone) {
  CheckBoard run;
  candela::UndoRecord record;
  record.area = run.board.dir.str() + "/greetings";
  record.number = 42;
  record.controlLength = 256;
  record.recordOffset = 256;
  record.header = std::string(128, '\0');
  const std::string line = "Undo record: " + run.board.program.string() +
                           "/candela.undo: a run was stopped while posting; the next run "
                           "first puts back the post it describes\n";
  // An empty journal (a run killed between two posts) or one cut short holds
  // no post to put back, and is not mentioned.
  const struct {
    const char* what;
    std::string bytes;
    bool reported;
  } cases[] = {{"a whole record", candela::EncodeUndoRecord(record), true},
               {"an empty journal", "", false},
               {"a record cut short", candela::EncodeUndoRecord(record).substr(0, 40), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(run.board.program / "candela.undo", c.bytes);
    auto before = TreeSnapshot(run.board.dir.path);
    RunResult result = run.Check();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.find(line) != std::string::npos, c.reported) << result.out;
    EXPECT_EQ(result.out.find("Undo record"),
              c.reported ? result.out.find(line) : std::string::npos);
    EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);
  }
}

TEST_F(Checks, AMissingVariable) {
  CheckBoard run;
  RunOptions options = run.Options();
  options.arguments = {"--check"};
  options.env = {"PVKPATH=" + run.board.program.string()};
  RunResult result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "GTPATH: not set\nPVKPATH: " + run.board.program.string() +
                            "\nResult: a run would stop: 1 problem above\n");
}

// Each broken board makes a real run stop with "candela: <words>: <path>";
// the check, made first, fails on the same words and path and leaves the
// tree as it was.
TEST_F(Checks, BrokenBoards) {
  using Board = ConfiguredBoard;
  struct Case {
    std::string what;  // the check that fails
    std::function<void(Board&)> breakIt;
    std::string words;
    std::function<std::string(const Board&)> path;
  } cases[] = {
      {"gt.cnf", [](Board& b) { std::filesystem::remove(b.board.host / "gt.cnf"); },
       "File not found", [](const Board& b) { return (b.board.host / "gt.cnf").string(); }},
      {"candela.cfg", [](Board& b) { std::filesystem::remove(b.board.program / "candela.cfg"); },
       "File not found", [](const Board& b) { return (b.board.program / "candela.cfg").string(); }},
      {"SCHEDULE.BBS", [](Board& b) { std::filesystem::remove(b.board.host / "SCHEDULE.BBS"); },
       "File not found", [](const Board& b) { return (b.board.host / "SCHEDULE.BBS").string(); }},
      {"sysop.bbs",
       [](Board& b) {
         std::filesystem::remove(b.board.host / "sysop.bbs");
         std::filesystem::create_directory(b.board.host / "sysop.bbs");
       },
       "Path/File access error",
       [](const Board& b) { return (b.board.host / "sysop.bbs").string(); }},
      {"NODELIST.BBS", [](Board& b) { std::filesystem::remove(b.board.host / "NODELIST.BBS"); },
       "File not found", [](const Board& b) { return (b.board.host / "NODELIST.BBS").string(); }},
      {"User file",
       [](Board& b) {
         std::filesystem::remove(b.board.host / "_user.ctl");
         std::filesystem::create_directory(b.board.host / "_user.ctl");
       },
       "Path/File access error",
       [](const Board& b) { return (b.board.host / "_user.ctl").string(); }},
      {"Greeting area", [](Board& b) { std::filesystem::remove_all(b.greetings / "GTMSGS"); },
       "Path not found", [](const Board& b) { return (b.greetings / "GTMSGS").string(); }},
      {"Greeting area", [](Board& b) { std::filesystem::remove(b.greetings / "MESSAGE.CTL"); },
       "File not found", [](const Board& b) { return (b.greetings / "MESSAGE.CTL").string(); }},
      {"Greeting area", [](Board& b) { std::filesystem::remove_all(b.greetings); },
       "Path not found", [](const Board& b) { return (b.greetings / "MESSAGE.CTL").string(); }},
      {"Greeting area",
       [](Board& b) {
         WriteBytes(b.greetings / "MESSAGE.CTL", HeaderWithNumber(32766) + HeaderWithNumber(32767));
       },
       "Overflow", [](const Board& b) { return (b.greetings / "MESSAGE.CTL").string(); }},
      {"Greeting area",
       [](Board& b) { std::filesystem::create_directory(b.greetings / "GTMSGS" / "00005.MES"); },
       "Path/File access error",
       [](const Board& b) { return (b.greetings / "GTMSGS" / "00005.MES").string(); }},
      {"Listing area", [](Board& b) { WriteBytes(b.listing / "MESSAGE.CTL", ""); },
       "Bad record number", [](const Board& b) { return (b.listing / "MESSAGE.CTL").string(); }},
      // A last record that numbers nothing: no number is given after it.
      {"Greeting area",
       [](Board& b) {
         WriteBytes(b.greetings / "MESSAGE.CTL", HeaderWithNumber(41) + HeaderWithNumber(0));
       },
       "Bad record number", [](const Board& b) { return (b.greetings / "MESSAGE.CTL").string(); }},
      {"Greeting area",
       [](Board& b) {
         WriteBytes(b.greetings / "MESSAGE.CTL", HeaderWithNumber(41) + std::string(256, '\0'));
       },
       "Bad record number", [](const Board& b) { return (b.greetings / "MESSAGE.CTL").string(); }},
      // One area for both: the greeting takes 32767, the listing has no number left.
      {"Listing area",
       [](Board& b) {
         WriteBytes(b.greetings / "MESSAGE.CTL", HeaderWithNumber(32765) + HeaderWithNumber(32766));
         b.board.WriteConfig(b.greetings.string(), b.greetings.string(), b.bulletins.string(),
                             "BIRTHDAY", "10 20 30");
       },
       "Overflow", [](const Board& b) { return (b.greetings / "MESSAGE.CTL").string(); }},
      {"Bulletins", [](Board& b) { std::filesystem::remove_all(b.bulletins); }, "Path not found",
       [](const Board& b) { return (b.bulletins / "BIRTHDAY").string(); }},
      {"Bulletins",
       [](Board& b) { std::filesystem::create_directory(b.bulletins / "BIRTHDAY.cbs"); },
       "Path/File access error",
       [](const Board& b) { return (b.bulletins / "BIRTHDAY.cbs").string(); }},
      {"Scratch files",
       [](Board& b) { std::filesystem::create_directory(b.board.program / "candela.rpt"); },
       "Path/File access error",
       [](const Board& b) { return (b.board.program / "candela.rpt").string(); }},
  };
  for (const Case& c : cases) {
    CheckBoard run;
    c.breakIt(run);
    const std::string problem = c.words + ": " + c.path(run);
    auto before = TreeSnapshot(run.board.dir.path);
    RunResult check = run.Check();
    EXPECT_EQ(check.status, 1) << problem << "\n" << check.out;
    EXPECT_NE(check.out.find("\n" + c.what + ": " + problem + "\n"), std::string::npos)
        << problem << "\n"
        << check.out;
    EXPECT_NE(check.out.find("\nResult: a run would stop: 1 problem above\n"), std::string::npos)
        << problem << "\n"
        << check.out;
    EXPECT_EQ(check.err, "");
    EXPECT_EQ(TreeSnapshot(run.board.dir.path), before) << problem;

    RunResult real = run.Run();
    EXPECT_EQ(real.status, 1) << problem;
    EXPECT_EQ(real.err, "candela: " + problem + "\n");
  }
}

// Rights only show for a user who is not root: the check runs as nobody on
// a board whose greeting texts nobody may write.
TEST(ChecksAsNobody, AReadOnlyTextDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become nobody";
  if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is not installed";
  CheckBoard run;
  for (auto& entry : std::filesystem::recursive_directory_iterator(run.board.dir.path))
    ::chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
  ::chmod(run.board.dir.path.c_str(), 0755);
  // The program's own directory is the running account's, and private.
  ::chmod(run.board.program.c_str(), 0755);
  ::chmod((run.board.program / "candela.cfg").c_str(), 0644);
  ASSERT_EQ(::chown(run.board.program.c_str(), 65534, 65534), 0);
  ::chmod((run.greetings / "GTMSGS").c_str(), 0555);
  ::chmod((run.listing / "MESSAGE.CTL").c_str(), 0444);
  RunOptions options = run.Options();
  options.fakeTime.clear();  // faketime's shared memory is root's
  options.arguments = {"--check", "--date=1996-03-15"};
  options.through = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  auto before = TreeSnapshot(run.board.dir.path);
  RunResult result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("\nGreeting area: Permission denied: " +
                            (run.greetings / "GTMSGS" / "00005.MES").string() + "\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\nListing area: Permission denied: " +
                            (run.listing / "MESSAGE.CTL").string() + "\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\nResult: a run would stop: 2 problems above\n"), std::string::npos);
  EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);
}

}  // namespace
