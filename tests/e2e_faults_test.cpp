// Faults and bad input, end to end: full disks, missing and read-only
// directories, broken user and control files, hostile names, and signals.
// Each ends with a clear report, and the message base stays whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "area_checks.h"
#include "binary_runner.h"
#include "board_fixture.h"

namespace {

using testing_support::ExpectWholeArea;
using testing_support::ReadBytes;
using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::TestBoard;
using testing_support::TestUser;
using testing_support::WriteBytes;

struct FaultBoard : testing_support::ConfiguredBoard {
  FaultBoard() : ConfiguredBoard("ALL") {
    board.WriteUsers({{"JANE CITIZEN", "19960305", "Perth", "20", "19700315"},
                      {"JOHN CITIZEN", "19960305", "Hobart", "20", "19800315"},
                      {"ANN ADAMS", "19960305", "Perth", "20", "19700101"}});
  }
};

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

TEST_F(Faults, AFullDiskUnderAScratchFileIsReportedAndLeavesTheBaseWhole) {
  // A link to a full device at a scratch file is not written through: the
  // file is made afresh in its place.
  for (const char* scratch : {"candela.rpt", "msg2sys.lst"}) {
    FaultBoard run;
    std::filesystem::create_symlink("/dev/full", run.board.program / scratch);
    auto result = RunBinary(CANDELA_BINARY, run.Options());
    EXPECT_EQ(result.status, 0) << scratch << ": " << result.err;
    ExpectWholeArea(run.greetings);
    ExpectWholeArea(run.listing);
  }
  // The disk full under the first scratch file written, as a file-size limit
  // makes it: the run stops before any post or bulletin.
  FaultBoard run;
  RunOptions options = run.Options();
  options.through = {"/usr/bin/prlimit", "--fsize=40", "--"};
  auto result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "candela: Disk full: " + (run.board.program / "msg2sys.lst").string() +
                            " (PVKPATH; file size limit reached)\n");
  ExpectWholeArea(run.greetings);
  ExpectWholeArea(run.listing);
  EXPECT_EQ(std::filesystem::file_size(run.greetings / "MESSAGE.CTL"), 2u * 128);
  EXPECT_TRUE(std::filesystem::is_empty(run.bulletins));
}

// A fault that would stop the run after its greetings stops it before the
// first of them, with the same words: the night is then made whole by the
// next run, which finds nothing of it posted yet.
TEST_F(Faults, AMissingBulletinDirectoryStopsTheRunBeforeItsFirstPost) {
  FaultBoard run;
  std::filesystem::remove(run.bulletins);
  const auto control = ReadBytes(run.greetings / "MESSAGE.CTL");
  auto result = RunBinary(CANDELA_BINARY, run.Options());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "candela: Path not found: " + run.bulletins.string() +
                            "/BIRTHDAY (candela.cfg line 3: the bulletin directory; no such "
                            "directory: " +
                            run.bulletins.string() + ")\n");
  EXPECT_EQ(result.out.find("Writing Msg"), std::string::npos) << result.out;
  EXPECT_EQ(ReadBytes(run.greetings / "MESSAGE.CTL"), control);
  // The scratch files stay behind for the sysop to look at.
  EXPECT_TRUE(std::filesystem::exists(run.board.program / "candela.rpt"));
  std::filesystem::create_directory(run.bulletins);
  result = RunBinary(CANDELA_BINARY, run.Options());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Writing Msg #42 To JANE CITIZEN"), std::string::npos);
}

TEST_F(Faults, AReadOnlyProgramDirectory) {
  FaultBoard run;
  RunOptions options = run.Options();
  options.fakeTime.clear();  // the day plays no part, and faketime's shared memory is root's
  if (::geteuid() == 0) {
    // Root writes anywhere: run as nobody, on a board that nobody may read.
    if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is not installed";
    for (auto& entry : std::filesystem::recursive_directory_iterator(run.board.dir.path))
      ::chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
    ::chmod(run.board.dir.path.c_str(), 0755);
    // The program's own files stay private: root's, written by nobody else.
    ::chmod((run.board.program / "candela.cfg").c_str(), 0644);
    options.through = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  ::chmod(run.board.program.c_str(), 0555);
  auto result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "candela: Permission denied: " + run.board.program.string() +
                            "/candela.rpt (PVKPATH)\n");
  EXPECT_EQ(std::filesystem::file_size(run.greetings / "MESSAGE.CTL"), 2u * 128);
}

TEST_F(Faults, TruncatedAndGarbageUserFilesAreReadAsFarAsTheyGo) {
  struct Case {
    std::string name;
    std::string bytes;
  } cases[] = {
      {"cut in a record", testing_support::UserRecordBytes({}) +
                              testing_support::UserRecordBytes(
                                  {"JANE CITIZEN", "19960305", "Perth", "20", "19700315"}) +
                              std::string(300, 'x')},
      {"garbage",
       [] {
         std::string bytes;
         unsigned state = 12345;
         for (int i = 0; i < 512 * 40 + 77; ++i) {
           state = state * 1103515245 + 12345;
           bytes += static_cast<char>(state >> 16);
         }
         return bytes;
       }()},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    FaultBoard run;
    WriteBytes(run.board.host / "_user.ctl", c.bytes);
    auto result = RunBinary(CANDELA_BINARY, run.Options());
    EXPECT_EQ(result.status, 0) << c.name << ": " << result.err;
    ExpectWholeArea(run.greetings);
    ExpectWholeArea(run.listing);
    for (unsigned char b : result.out) EXPECT_TRUE(b >= 0x20 || b == '\n') << c.name;
  }
}

TEST_F(Faults, AControlFileOfOddLengthStillNumbersOnFromItsLastRecord) {
  FaultBoard run;
  // Two whole records and half of a third: 2.5 records round to 2, the last whole one.
  std::string control = testing_support::HeaderWithNumber(40) +
                        testing_support::HeaderWithNumber(41) + std::string(64, '\0');
  WriteBytes(run.greetings / "MESSAGE.CTL", control);
  auto result = RunBinary(CANDELA_BINARY, run.Options());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Writing Msg #42 To JANE CITIZEN"), std::string::npos);
  std::string after = ReadBytes(run.greetings / "MESSAGE.CTL");
  ASSERT_EQ(after.size(), 4u * 128);
  EXPECT_EQ(after.substr(2 * 128 + 1, 2), std::string("\x2A\0", 2));
  EXPECT_EQ(after.substr(3 * 128 + 1, 2), std::string("\x2B\0", 2));
}

TEST_F(Faults, ControlBytesAnd255sInNamesAndCities) {
  FaultBoard run;
  run.board.WriteUsers(
      {{"EVIL\x1b[2J\x18SOM\xFF", "19960305", "Bad\x1a\rTown\xFF", "20", "19700315"}});
  auto result = RunBinary(CANDELA_BINARY, run.Options());
  ASSERT_EQ(result.status, 0) << result.err;
  // On standard output the bytes show as the PC's glyphs, never as control bytes.
  EXPECT_NE(result.out.find("Writing Msg #42 To EVIL←[2J↑SOM\u00A0"), std::string::npos)
      << result.out;
  std::string listingText = ReadBytes(run.listing / "GTMSGS" / "00001.MES");
  EXPECT_NE(listingText.find("  EVIL?[2J?SOM\xFF" + std::string(33 - 13, ' ') + "Bad??Town\xFF"),
            std::string::npos);
  EXPECT_NE(
      ReadBytes(run.bulletins / "BIRTHDAY").find(std::string(29, ' ') + "EVIL?[2J?SOM\xFF\r\n"),
      std::string::npos);
  ExpectWholeArea(run.greetings);
  ExpectWholeArea(run.listing);
}

TEST_F(Faults, SignalsDuringATerminalRunEndItCleanly) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    FaultBoard run;
    RunOptions options = run.Options();
    options.fakeTime = "@1996-03-15 10:30:00";
    options.terminal = true;
    options.signal = signal;
    options.signalWhen = "Writing Msg #";
    auto result = RunBinary(CANDELA_BINARY, options);
    EXPECT_EQ(result.status, 128 + signal);
    std::size_t restored = result.out.rfind("\x1b[0m\x1b[?25h\x1b[?1049l");
    ASSERT_NE(restored, std::string::npos) << signal;
    EXPECT_NE(result.out.find("candela: stopped: ", restored), std::string::npos);
    ExpectWholeArea(run.greetings);
    ExpectWholeArea(run.listing);
  }
}

// The scan is done before the first post: a signal in the pause after the
// first greeting leaves the scratch files whole, as a record of whom the run
// found, and the greeting posted whole, the next one not begun.
TEST_F(Faults, ASignalBetweenTwoGreetingsLeavesTheScanLinesAndWholeMessages) {
  FaultBoard run;
  RunOptions options = run.Options();
  options.fakeTime = "@1996-03-15 10:30:00";
  options.terminal = true;  // the pause after the first post is where the signal lands
  options.signalWhen = "Writing Msg #42";
  auto result = RunBinary(CANDELA_BINARY, options);
  ASSERT_EQ(result.status, 128 + SIGTERM);
  EXPECT_EQ(ReadBytes(run.board.program / "candela.rpt"), "JANE CITIZEN\r\nJOHN CITIZEN\r\n");
  std::string table = ReadBytes(run.board.program / "msg2sys.lst");
  EXPECT_EQ(table.rfind("  JANE CITIZEN ", 0), 0u) << table;
  EXPECT_NE(table.find("\r\n  JOHN CITIZEN "), std::string::npos) << table;
  EXPECT_EQ(std::filesystem::file_size(run.greetings / "MESSAGE.CTL"), 3u * 128);
  ExpectWholeArea(run.greetings);
}

}  // namespace

namespace {

TEST_F(Faults, ASignalEndsAWaitForAnotherPostersLock) {
  FaultBoard run;
  std::string before = ReadBytes(run.greetings / "MESSAGE.CTL");
  // This process holds the greeting area's lock, as another run posting there would (and
  // must not open the file again meanwhile: closing any of its descriptors drops the lock).
  int held = ::open((run.greetings / "MESSAGE.CTL").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(held, F_SETLK, &lock), 0);
  RunOptions options = run.Options();
  options.signalAfterMs = 500;
  options.timeoutMs = 10000;
  auto result = RunBinary(CANDELA_BINARY, options);
  ::close(held);
  EXPECT_EQ(result.status, 128 + SIGTERM);
  EXPECT_EQ(result.err, "candela: stopped: Terminated\n");
  EXPECT_EQ(ReadBytes(run.greetings / "MESSAGE.CTL"), before);
  // The scan was over when the signal came: the run was waiting for the lock.
  EXPECT_EQ(ReadBytes(run.board.program / "candela.rpt"), "JANE CITIZEN\r\nJOHN CITIZEN\r\n");
}

TEST_F(Faults, ALogReaderThatGoesAwayDoesNotStopTheRun) {
  FaultBoard run;
  RunOptions options = run.Options();
  // The day by --date: libfaketime's shared state would go with the shell
  // that set it up, which ends here before the run begins.
  options.fakeTime.clear();
  options.arguments = {"--date=1996-03-15"};
  // The reader has gone before the run prints its first line.
  options.through = {"/bin/bash", "-c", "exec > >(:); wait $!; exec \"$0\" \"$@\""};
  auto result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 0) << result.err;
  // The whole job was done: the listing went out and the scratch files are gone.
  EXPECT_EQ(std::filesystem::file_size(run.listing / "MESSAGE.CTL"), 3u * 128);
  EXPECT_FALSE(std::filesystem::exists(run.board.program / "candela.rpt"));
}

}  // namespace
