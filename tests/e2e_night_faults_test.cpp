// A bad night, end to end: planted links, killed runs, file-size limits,
// huge paths, FIFOs, a lock never let go, two runs at once, control bytes
// from the node list and a dumb terminal. The real binary holds up in each,
// and the message base stays whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "area_checks.h"
#include "binary_runner.h"
#include "board_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ExpectWholeArea;
using testing_support::ReadBytes;
using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TestUser;
using testing_support::TreeSnapshot;
using testing_support::WriteBytes;

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro under AddressSanitizer, while Clang answers through __has_feature. That
// question sits in an #if of its own because a preprocessor without the operator could not parse
// it beside defined(). The huge-path test needs the answer: the sanitizer reserves far more
// address space than the limit set there.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// What a planted link's target holds when no real file stood at the link's place. Otherwise the
// target gets a copy of that file.
const std::string kVictimBytes = "the victim's own bytes\r\n";

// The base class is built before the members, so board.dir is already there when victim takes its
// path from it.
struct NightBoard : testing_support::ConfiguredBoard {
  fs::path victim = board.dir / "victim";
  NightBoard() : ConfiguredBoard("ALL") {
    // The run's day is 15 March, so JANE and JOHN are due and ANN, born on 1 January, is not. The
    // overlap test counts on exactly these two greetings.
    board.WriteUsers({{"JANE CITIZEN", "19960305", "Perth", "20", "19700315"},
                      {"JOHN CITIZEN", "19960305", "Hobart", "20", "19800315"},
                      {"ANN ADAMS", "19960305", "Perth", "20", "19700101"}});
    WriteBytes(victim, kVictimBytes);
  }
};

// Runs the binary through prlimit with one more limit, e.g. "--fsize=2048".
RunOptions Limited(RunOptions options, const std::string& limit) {
  // This replaces any earlier prefix, so a run carries one such limit. The "--" ends prlimit's own
  // options; what follows is the command to run.
  options.through = {"/usr/bin/prlimit", limit, "--"};
  return options;
}

class NightFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test's body from running at all.
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

// Each case plants a link on a fresh board and then looks at both ends of it. With status 0 the
// run may put its own file in the link's place; with status 1 it must stop and leave the greeting
// area alone.
TEST_F(NightFaults, PlantedLinksAreNeverWrittenThrough) {
  struct Case {
    const char* name;
    std::function<fs::path(const NightBoard&)> at;
    // A dangling link points at a name that does not exist, so a run that followed it while
    // creating its file would make "nowhere" appear.
    bool dangling;
    int status;               // 1: the run stops with "Path/File access error" for the link's path
    const char* origin = "";  // where that path came from
  } cases[] = {
      {"listing report", [](const NightBoard& b) { return b.board.program / "candela.rpt"; }, false,
       0},
      {"birthday table", [](const NightBoard& b) { return b.board.program / "msg2sys.lst"; }, false,
       0},
      {"dangling report", [](const NightBoard& b) { return b.board.program / "candela.rpt"; }, true,
       0},
      {"plain bulletin", [](const NightBoard& b) { return b.bulletins / "BIRTHDAY"; }, false, 0},
      {"colour bulletin", [](const NightBoard& b) { return b.bulletins / "BIRTHDAY.cbs"; }, false,
       0},
      {"text file", [](const NightBoard& b) { return b.greetings / "GTMSGS" / "00005.MES"; }, false,
       1, "candela.cfg line 2: the greeting area"},
      {"dangling text file",
       [](const NightBoard& b) { return b.greetings / "GTMSGS" / "00005.MES"; }, true, 1,
       "candela.cfg line 2: the greeting area"},
      {"control file", [](const NightBoard& b) { return b.greetings / "MESSAGE.CTL"; }, false, 1,
       "candela.cfg line 2: the greeting area"},
      {"undo record", [](const NightBoard& b) { return b.board.program / "candela.undo"; }, false,
       1, "PVKPATH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NightBoard run;
    fs::path link = c.at(run);
    fs::path target = c.dangling ? run.board.dir / "nowhere" : run.victim;
    // The target takes over the real file's bytes, so a run that followed the link would find the
    // contents it expects and could not stop merely because they were unreadable. This has to come
    // before the real file is removed.
    if (!c.dangling && fs::exists(link)) WriteBytes(run.victim, ReadBytes(link));
    const std::string victimBefore = ReadBytes(run.victim);
    fs::remove(link);
    fs::create_symlink(target, link);
    // Taken after the link is planted, so the link itself belongs to the state that must stay the
    // same.
    const auto greetingsBefore = TreeSnapshot(run.greetings);

    RunResult result = run.Run();
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(ReadBytes(run.victim), victimBefore);
    EXPECT_FALSE(fs::exists(run.board.dir / "nowhere"));
    if (c.status == 1) {
      EXPECT_EQ(result.err, "candela: Path/File access error: " + link.string() + " (" + c.origin +
                                "; it is a symbolic link)\n");
      EXPECT_EQ(TreeSnapshot(run.greetings), greetingsBefore);
    } else {
      // The link was replaced by the run's own file, or the run's file is gone again.
      EXPECT_TRUE(!fs::exists(fs::symlink_status(link)) ||
                  fs::is_regular_file(fs::symlink_status(link)));
      ExpectWholeArea(run.greetings);
    }
    // Checked for failed runs as well as good ones: no temporary file may stay behind among the
    // bulletins.
    for (const auto& entry : fs::directory_iterator(run.bulletins))
      EXPECT_EQ(entry.path().string().find("~tmp"), std::string::npos) << entry.path();
  }
}

// Starts the binary on a board and kills it with SIGKILL after the given time.
void RunAndKill(const RunOptions& options, std::chrono::microseconds after) {
  // The child gets this environment and nothing from the test's own. Of the options, env, fakeTime
  // and arguments are used here; a terminal, a prefix command or a timeout has no effect.
  std::vector<std::string> env = options.env;
  for (const char* e :
       {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "ASAN_OPTIONS=verify_asan_link_order=0",
        "FAKETIME_DONT_FAKE_MONOTONIC=1", "FAKETIME_DONT_RESET=1"})
    env.push_back(e);
  env.push_back("LD_PRELOAD=" + testing_support::FakeTimeLibrary());
  env.push_back("FAKETIME=" + options.fakeTime);
  std::vector<char*> envp;
  // Pointers are taken once the list is complete. A later push_back could move the strings and
  // leave envp pointing at freed memory. The same order holds for words and argv below.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = {CANDELA_BINARY};
  words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // A failed assertion returns from this helper alone, so the caller has to ask HasFatalFailure()
  // itself. posix_spawn does not search PATH: argv[0] is used as the path.
  ASSERT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  std::this_thread::sleep_for(after);
  ::kill(pid, SIGKILL);
  // The status is not looked at, as the run may have ended before the signal. Until waitpid the
  // pid cannot be given to another process, so a late kill hits nothing else.
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A killed process cannot tidy up after itself, so this is done for it by pid, once it has been
  // reaped.
  testing_support::ForgetLeftFakeTime(pid);
}

TEST_F(NightFaults, KilledRunsLeaveNoBrokenMessage) {
  NightBoard run;
  // 400 users, all due on 15 March, take the place of the board's three and give the kills many
  // posts to fall among.
  std::vector<TestUser> users;
  for (int i = 0; i < 400; ++i)
    users.push_back({"USER " + std::to_string(i), "19960305", "Perth", "20", "19700315"});
  run.board.WriteUsers(users);
  // Every run posts the whole night again, so that each kill falls among
  // posts; how long such a run takes here, so that the kills fall within one.
  RunOptions again = run.Options();
  again.arguments = {"--again"};
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(RunBinary(CANDELA_BINARY, again).status, 0);
  auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);
  std::random_device seed;
  const unsigned seedValue = seed();
  // The seed shows up in a failure's output, so the same draws can be made again. The moments
  // still depend on the time measured above.
  SCOPED_TRACE("seed " + std::to_string(seedValue));
  std::mt19937 random(seedValue);
  // Both ends count: 0 kills right after the start, and the full time may come after the last
  // post.
  std::uniform_int_distribution<long> moment(0, whole.count());
  for (int kill = 0; kill < 16; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    RunAndKill(again, std::chrono::microseconds(moment(random)));
    // This run goes without --again: an ordinary next run has to put right what the kill left,
    // before the areas are checked.
    RunResult next = run.Run();
    ASSERT_EQ(next.status, 0) << next.err;
    // At most the one line that says what was put back.
    EXPECT_TRUE(next.err.empty() || (next.err.rfind("candela: an unfinished post to ", 0) == 0 &&
                                     next.err.find('\n') == next.err.size() - 1))
        << next.err;
    EXPECT_FALSE(fs::exists(run.board.program / "candela.undo"));
    ExpectWholeArea(run.greetings);
    ExpectWholeArea(run.listing);
    if (HasFatalFailure()) return;
  }
}

TEST_F(NightFaults, AFileSizeLimitEndsTheRunWithTheAreaAsItWas) {
  NightBoard run;
  const auto greetings = TreeSnapshot(run.greetings);
  const auto listing = TreeSnapshot(run.listing);
  // The limit is 512 bytes for a file. Linux answers a write beyond it with SIGXFSZ, which ends a
  // process by default, so status 1 and a message show that the binary handles the refusal itself.
  RunResult result = RunBinary(CANDELA_BINARY, Limited(run.Options(), "--fsize=512"));
  EXPECT_EQ(result.status, 1);
  // rfind with position 0 tests whether the text begins with the prefix; the file's name after
  // GTMSGS/ is left open.
  EXPECT_EQ(result.err.rfind("candela: Disk full: " + run.greetings.string() + "/GTMSGS/", 0), 0u)
      << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
  // Both areas must match byte for byte, so whatever was written before the limit struck has to be
  // taken back.
  EXPECT_EQ(TreeSnapshot(run.greetings), greetings);
  EXPECT_EQ(TreeSnapshot(run.listing), listing);
  EXPECT_FALSE(fs::exists(run.board.program / "candela.undo"));
}

TEST_F(NightFaults, HugeConfiguredPathsEndWithAClearLine) {
  // 40 KiB and 1 MiB, both far above Linux's 4096-byte PATH_MAX. At five bytes a level that is
  // about 8,000 and 210,000 levels. Keeping a copy of the path for each level would take some 160
  // MiB for the first and over 100 GiB for the second, so it is the second that would break the 1
  // GiB limit.
  for (std::size_t size : {std::size_t{40} << 10, std::size_t{1} << 20}) {
    SCOPED_TRACE(size);
    NightBoard run;
    std::string deep = run.board.dir.str();
    while (deep.size() < size) deep += "/Deep";
    run.board.WriteConfig(run.listing.string(), deep, run.bulletins.string(), "BIRTHDAY", "ALL");
    RunOptions options = run.Options();
    // An address-space limit shows a lookup that copies the path at every level.
    if (!kSanitized) options = Limited(options, "--as=1073741824");
    options.timeoutMs = 30000;
    RunResult result = RunBinary(CANDELA_BINARY, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("candela: Path not found: " + run.board.dir.str() + "/Deep/", 0), 0u)
        << result.err.substr(0, 200);
    // The path alone may be 1 MiB, so the message must shorten it and still begin with its first
    // levels.
    EXPECT_LT(result.err.size(), 300u);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
  }
}

// Opening a FIFO to read normally blocks until a writer comes, and none does here. A run that
// opened one that way would hang until the timeout.
TEST_F(NightFaults, FifosEndTheRunAtOnceOrAreReplaced) {
  struct Case {
    const char* name;
    std::function<fs::path(const NightBoard&)> at;
    int status;               // 1: "Path/File access error" for the FIFO's path
    const char* origin = "";  // where that path came from
  } cases[] = {
      {"user file", [](const NightBoard& b) { return b.board.host / "_user.ctl"; }, 1, "GTPATH"},
      {"host configuration", [](const NightBoard& b) { return b.board.host / "gt.cnf"; }, 1,
       "GTPATH"},
      {"text file", [](const NightBoard& b) { return b.greetings / "GTMSGS" / "00005.MES"; }, 1,
       "candela.cfg line 2: the greeting area"},
      {"listing report", [](const NightBoard& b) { return b.board.program / "candela.rpt"; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NightBoard run;
    fs::path fifo = c.at(run);
    // mkfifo fails if the name is taken, so the board's own file goes first.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    RunOptions options = run.Options();
    options.timeoutMs = 20000;
    RunResult result = RunBinary(CANDELA_BINARY, options);
    EXPECT_EQ(result.status, c.status) << result.err;
    if (c.status == 1) {
      EXPECT_EQ(result.err, "candela: Path/File access error: " + fifo.string() + " (" + c.origin +
                                "; it is a FIFO)\n");
    }
    ExpectWholeArea(run.greetings);
  }
}

// Holds an area's control file lock as another poster would.
struct HeldLock {
  int fd;
  explicit HeldLock(const fs::path& control) : fd(::open(control.c_str(), O_RDWR)) {
    // Start and length stay zero, which means the whole file from its beginning. A write lock
    // needs a descriptor open for writing, hence O_RDWR.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    EXPECT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
  }
  ~HeldLock() { ::close(fd); }
};

TEST_F(NightFaults, ALockNeverLetGoEndsTheWaitWithTheAreaAsItWas) {
  NightBoard run;
  // Must come before the lock: reading MESSAGE.CTL in this process would let go of it again.
  const auto greetings = TreeSnapshot(run.greetings);
  HeldLock held(run.greetings / "MESSAGE.CTL");
  RunOptions options = run.Options();
  // Well above the 30 seconds the binary itself waits, so that its own message ends the run and
  // not this timeout.
  options.timeoutMs = 120000;
  RunResult result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "candela: Permission denied: " + (run.greetings / "MESSAGE.CTL").string() +
                            " (candela.cfg line 2: the greeting area; another poster held "
                            "its lock for 30 seconds)\n");
  EXPECT_EQ(TreeSnapshot(run.greetings), greetings);
}

// Whether some process holds a flock() lock on the file or directory.
bool FlockHeldOn(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  std::ifstream locks("/proc/locks");
  std::string line;
  // The list gives device and inode as "08:01:1234 ". The colon and the space keep 1234 from
  // matching 51234 or 12345.
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  while (std::getline(locks, line)) {
    if (line.find("FLOCK") != std::string::npos && line.find(inode) != std::string::npos)
      return true;
  }
  return false;
}

TEST_F(NightFaults, OverlappingRunsPostEveryGreetingOnce) {
  NightBoard run;
  // Written by the thread, so it may be read only after the join.
  RunResult first;
  {
    // The first run waits at the greeting area's lock, well inside its run.
    HeldLock held(run.greetings / "MESSAGE.CTL");
    std::thread firstRun([&] { first = run.Run(); });
    // The second run must not start until the first holds the program directory, or it could win
    // the directory itself. After 20 seconds the loop gives up and the checks below show the
    // failure.
    auto waited = std::chrono::steady_clock::now();
    while (!FlockHeldOn(run.board.program) &&
           std::chrono::steady_clock::now() - waited < std::chrono::seconds(20))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    RunResult second = run.Run();
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "candela: another run is using " + run.board.program.string() + "\n");
    EXPECT_EQ(second.out, "");
    ::close(held.fd);
    // The lock is let go by hand because the join would otherwise wait on a run that waits for the
    // lock. With -1 the destructor's close does nothing, instead of closing a number that may have
    // been given out again.
    held.fd = -1;
    firstRun.join();
  }
  EXPECT_EQ(first.status, 0) << first.err;
  std::string control = ReadBytes(run.greetings / "MESSAGE.CTL");
  std::map<std::string, int> greeted;
  // Headers are 128 bytes and the first two were on the board before, so the first new one starts
  // at 256 and its recipient, ended by a zero byte, at 290.
  for (std::size_t at = 2 * 128; at + 128 <= control.size(); at += 128)
    ++greeted[control.substr(at + 34, control.find('\0', at + 34) - (at + 34))];
  // Comparing whole maps also rules out a greeting to ANN ADAMS or a second one to anybody.
  EXPECT_EQ(greeted, (std::map<std::string, int>{{"JANE CITIZEN", 1}, {"JOHN CITIZEN", 1}}));
  ExpectWholeArea(run.greetings);
  ExpectWholeArea(run.listing);
}

TEST_F(NightFaults, ControlBytesFromTheNodeListNeverReachTheMessages) {
  NightBoard run;
  // The names carry a carriage return, 0x18 and an escape, each of which would mean something in a
  // message or on a terminal.
  run.board.WriteHostFiles("Evil\r\x18SOM1\x1b[2J!", "Sam\x1b\x18SOM2\r");
  RunResult result = run.Run();
  ASSERT_EQ(result.status, 0) << result.err;
  for (const fs::path& area : {run.greetings, run.listing}) {
    SCOPED_TRACE(area);
    ExpectWholeArea(area);
    std::string control = ReadBytes(area / "MESSAGE.CTL");
    for (std::size_t at = 2 * 128; at < control.size(); at += 128) {
      // Sender, recipient and subject, three fields of 31 bytes, fill offsets 3 to 95. The bytes
      // before them hold the binary message number and may be small; zero bytes are padding.
      for (std::size_t i = at + 3; i < at + 96; ++i)
        EXPECT_FALSE(control[i] != '\0' && static_cast<unsigned char>(control[i]) < 0x20) << i;
    }
    std::string text =
        ReadBytes(area / "GTMSGS" / (area == run.greetings ? "00005.MES" : "00001.MES"));
    for (std::size_t i = 0; i < text.size(); ++i) {
      unsigned char b = static_cast<unsigned char>(text[i]);
      if (b >= 0x20) continue;
      // A carriage return and a line feed pass only as a pair, so the lone one in the node's name
      // would be caught.
      bool lineEnd = (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ||
                     (b == '\n' && i > 0 && text[i - 1] == '\r');
      // 0x18 may stand at the start of a line, which the one after "Evil" does not.
      bool opening = b == 0x18 && (i == 0 || text[i - 1] == '\n');
      EXPECT_TRUE(lineEnd || opening) << "byte " << int(b) << " at " << i;
    }
  }
  EXPECT_NE(ReadBytes(run.greetings / "GTMSGS" / "00005.MES").find("Evil??SOM1?[2J!"),
            std::string::npos);
}

TEST_F(NightFaults, ADumbTerminalGetsThePlainLines) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
    // For the unset case, env -u takes TERM out just before the binary starts, whatever
    // environment the helper passed on.
    std::vector<std::string> through;
  } cases[] = {
      {"dumb", {"TERM=dumb"}, {}},
      {"empty", {"TERM="}, {}},
      {"unset", {}, {"/usr/bin/env", "-u", "TERM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NightBoard run;
    RunOptions options = run.Options();
    // Without a terminal, output free of escapes would say nothing about TERM.
    options.terminal = true;
    // Put in front because getenv takes the first match, so the case's TERM wins over a later one.
    options.env.insert(options.env.begin(), c.env.begin(), c.env.end());
    options.through = c.through;
    RunResult result = RunBinary(CANDELA_BINARY, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Writing Msg #42 To JANE CITIZEN"), std::string::npos);
  }
}

}  // namespace
