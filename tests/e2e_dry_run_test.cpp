// --dry-run on the real binary: the lines of a headless run with the numbers
// the posts would get, then the birthday table, and nothing written anywhere.
#include <gtest/gtest.h>

#include <functional>

#include "binary_runner.h"
#include "board_fixture.h"

namespace {

using testing_support::ConfiguredBoard;
using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TreeSnapshot;
using testing_support::WriteBytes;

// A greeted user (with a CP437 letter), one left out for inactivity, one
// without a birthday today.
struct DryBoard : ConfiguredBoard {
  DryBoard() : ConfiguredBoard("10 20 30") {
    board.WriteUsers({{"ANN ADAMS", "19960305", "Perth", "20", "19700101"},
                      {"J\x81RGEN CITIZEN", "19960305", "Sydney, NSW 2000", "20", "19700315"},
                      {"OLD TIMER", "19950101", "Hobart", "20", "19500315"}});
  }
};

const std::string kTable =
    "Birthdays today:\n"
    "  JüRGEN CITIZEN                   Sydney NSW" +
    std::string(23, ' ') + "26  20  Y\n" + "  OLD TIMER                        Hobart" +
    std::string(28, ' ') + "46  20  N\n";

class DryRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

// Each board is made twice: the dry run on one must print what the real run
// prints on the other, and leave its own tree as it was.
TEST_F(DryRuns, PrintWhatARunPrintsAndWriteNothing) {
  struct Case {
    std::string name;
    std::function<void(ConfiguredBoard&)> make;
    std::string expectedLine;
  } cases[] = {
      {"greetings, bulletins and the listing", [](ConfiguredBoard&) {},
       "Writing Msg #42 To J\xC3\xBCRGEN CITIZEN\nWriting Msg #8 To Sam Sysop\n"},
      {"one area for the greetings and the listing",
       [](ConfiguredBoard& run) {
         run.board.WriteConfig(run.greetings.string(), run.greetings.string(),
                               run.bulletins.string(), "BIRTHDAY", "10 20 30");
       },
       "Writing Msg #42 To J\xC3\xBCRGEN CITIZEN\nWriting Msg #43 To Sam Sysop\n"},
      {"no listing area and no bulletins",
       [](ConfiguredBoard& run) {
         run.board.WriteConfig("", run.greetings.string(), "", "BIRTHDAY", "10 20 30");
       },
       "Writing Msg #42 To J\xC3\xBCRGEN CITIZEN\nThank You"},
      {"a greeting area without its text directory",
       [](ConfiguredBoard& run) { std::filesystem::remove_all(run.greetings / "GTMSGS"); },
       "Birthday Bulletin Maker 1996\n"},
      // Stopped before the first post, as the run is.
      {"a bulletin directory that is not there",
       [](ConfiguredBoard& run) { std::filesystem::remove_all(run.bulletins); },
       "Birthday Bulletin Maker 1996\n"},
  };
  for (const Case& c : cases) {
    DryBoard dry, real;
    c.make(dry);
    c.make(real);
    auto before = TreeSnapshot(dry.board.dir.path);
    RunOptions options = dry.Options();
    options.arguments = {"--dry-run"};
    RunResult dryRun = RunBinary(CANDELA_BINARY, options);
    RunResult realRun = real.Run();
    EXPECT_EQ(TreeSnapshot(dry.board.dir.path), before) << c.name;

    EXPECT_EQ(dryRun.status, realRun.status) << c.name;
    std::string realErr = realRun.err;
    for (std::size_t at; (at = realErr.find(real.board.dir.str())) != std::string::npos;) {
      realErr.replace(at, real.board.dir.str().size(), dry.board.dir.str());
    }
    EXPECT_EQ(dryRun.err, realErr) << c.name;
    std::string expected = "Dry run: nothing is written\n" + realRun.out;
    if (realRun.status == 0) expected += kTable;
    EXPECT_EQ(dryRun.out, expected) << c.name;
    EXPECT_NE(dryRun.out.find(c.expectedLine), std::string::npos) << c.name;
  }
}

// In a terminal too: plain lines, no escape sequence, no screen taken over.
TEST_F(DryRuns, PlainLinesInATerminal) {
  DryBoard run;
  auto before = TreeSnapshot(run.board.dir.path);
  RunOptions options = run.Options();
  options.arguments = {"--dry-run"};
  RunResult headless = RunBinary(CANDELA_BINARY, options);
  options.terminal = true;
  RunResult terminal = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(terminal.status, 0);
  EXPECT_EQ(terminal.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(terminal.out.find('\a'), std::string::npos);
  std::string lines = terminal.out;
  std::erase(lines, '\r');
  EXPECT_EQ(lines, headless.out);
  EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);
}

// The scratch files a stopped run left stay as they were, and are not read.
TEST_F(DryRuns, LeftoverScratchFilesAreNeitherReadNorDeleted) {
  DryBoard run;
  WriteBytes(run.board.program / "msg2sys.lst", "  LEFT OVER\r\n");
  WriteBytes(run.board.program / "candela.rpt", "LEFT OVER\r\n");
  auto before = TreeSnapshot(run.board.dir.path);
  RunOptions options = run.Options();
  options.arguments = {"--dry-run"};
  RunResult result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.find("LEFT OVER"), std::string::npos);
  EXPECT_EQ(result.out.substr(result.out.size() - kTable.size()), kTable);
  EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);
}

}  // namespace
