// The options of the real binary: help and version, usage errors that stop it
// before it reads anything, and --date giving the run of that day.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "board_fixture.h"

namespace {

using testing_support::ConfiguredBoard;
using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TestUser;
using testing_support::TreeSnapshot;

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Every line of a text fits a terminal of 80 columns with the cursor after
// it, as the GNU standards ask of --help (UTF-8: a character a column).
void ExpectWithin79Columns(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const auto columns =
        std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
    EXPECT_LE(columns, 79) << line;
    start = end + 1;
  }
  EXPECT_TRUE(text.empty() || text.back() == '\n');
}

TEST(OptionRuns, HelpAndVersion) {
  RunOptions options;
  options.arguments = {"--help"};
  RunResult help = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: candela [OPTION]...\n", 0), 0u) << help.out;
  for (const char* text : {"--check", "--dry-run", "--date=YYYY-MM-DD", "--upcoming=N",
                           "--upcoming-name=NAME", "--help", "--version", "GTPATH", "PVKPATH",
                           "Exit status", "  2      the command line is not usable"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
  ExpectWithin79Columns(help.out);

  options.arguments = {"--version"};
  RunResult version = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out,
            "CANDELA v1.04\xC3\x9F\n"
            "Copyright (C) 2026 The CANDELA developers.\n"
            "License: MIT <https://opensource.org/licenses/MIT>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_EQ(version.err, "");
  ExpectWithin79Columns(version.out);
  // The holder and the year are those of the licence the sources carry.
  std::ifstream licence(CANDELA_SOURCE_DIR "/LICENSE");
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(licence, line)) lines.push_back(line);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "MIT License");
  const std::string holder = "Copyright (c) ";
  ASSERT_EQ(lines[2].rfind(holder, 0), 0u) << lines[2];
  EXPECT_NE(version.out.find("\nCopyright (C) " + lines[2].substr(holder.size()) + ".\n"),
            std::string::npos)
      << version.out;
}

// A bad command line ends with status 2 before any file is read (gt.cnf is a
// FIFO that would hold up a reader) and before the terminal is taken over.
TEST(OptionRuns, UsageErrorsTouchNothing) {
  ConfiguredBoard run("ALL");
  run.board.WriteUsers({{"JANE CITIZEN", "19960305", "Perth", "20", "19700315"}});
  std::filesystem::remove(run.board.host / "gt.cnf");
  ASSERT_EQ(::mkfifo((run.board.host / "gt.cnf").c_str(), 0600), 0);
  auto before = TreeSnapshot(run.board.dir.path);
  struct Case {
    std::vector<std::string> arguments;
    std::string reason;
  } cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"tonight"}, "unexpected argument 'tonight'"},
      {{"--dry-run", "--date=2026-02-30"},
       "invalid date '2026-02-30' for --date: give a real day from 1980-01-01 to 2099-12-31 as "
       "YYYY-MM-DD"},
      {{"--check", "--date"}, "option '--date' requires an argument"},
      {{"--upcoming=40"}, "invalid number of days '40' for --upcoming: give 1 to 31"},
      {{"--check", "--dry-run"}, "--check and --dry-run cannot be used together"},
      {{"--help", "--x\x1b[2J"}, "unrecognized option '--x?[2J'"},
      {{"--up=3"}, "option '--up=3' is ambiguous; possibilities: '--upcoming' '--upcoming-name'"},
      {{"--upcoming-name=SOON"},
       "--upcoming-name needs --upcoming: it names the coming birthdays' bulletin"},
  };
  for (bool terminal : {false, true}) {
    for (const Case& c : cases) {
      RunOptions options;
      options.env = {"GTPATH=" + run.board.host.string(), "PVKPATH=" + run.board.program.string()};
      options.arguments = c.arguments;
      options.terminal = terminal;
      options.timeoutMs = 20000;
      RunResult result = RunBinary(CANDELA_BINARY, options);
      std::string expected =
          "candela: " + c.reason + "\nTry 'candela --help' for more information.\n";
      EXPECT_EQ(result.status, 2) << c.reason;
      // In a terminal both streams come through it; no escape means it was never taken.
      EXPECT_EQ(WithoutCarriageReturns(terminal ? result.out : result.err), expected);
      if (!terminal) {
        EXPECT_EQ(result.out, "");
      }
    }
  }
  EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);
}

// What a run writes: the two areas, the bulletins, and the program's
// directory but for candela.cfg, which names the board's own paths.
std::map<std::string, std::string> Results(const ConfiguredBoard& run) {
  std::map<std::string, std::string> results;
  for (const auto& dir : {run.greetings, run.listing, run.bulletins, run.board.program}) {
    for (auto& [path, what] : TreeSnapshot(dir)) {
      results[dir.filename().string() + "/" + path] = what;
    }
  }
  results.erase("candela/candela.cfg");
  return results;
}

struct MissedNight {
  std::string name;
  std::string clock;   // when the late run is made
  std::string date;    // the missed day, as --date gives it
  std::string onTime;  // the moment of the run on that day
  std::vector<TestUser> users;
  std::string expectedLine;  // a line only the missed day's run prints
};

class DateRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

// A run with --date gives byte for byte the files and lines of a run made on
// that day at the same time of day: the message dates and weekdays, the ages,
// the activity window, the bulletins' date and the years in the texts.
TEST_F(DateRuns, AMissedNightMadeUpGivesThatNightsRun) {
  MissedNight cases[] = {
      {"three days back",
       "1996-03-15 10:30:00",
       "1996-03-12",
       "1996-03-12 10:30:00",
       {{"JANE CITIZEN", "19960305", "Perth", "20", "19700312"},
        // 182 days of inactivity on the 12th, 185 on the 15th.
        {"SLOW STARTER", "19950912", "Hobart", "20", "19800312"},
        {"IDES MARCH", "19960310", "Rome", "20", "19700315"}},
       "Writing Msg #43 To SLOW STARTER\n"},
      {"across a year end",
       "1997-01-02 00:10:00",
       "1996-12-31",
       "1996-12-31 00:10:00",
       {{"NEW YEARS EVE", "19960702", "Sydney", "20", "19701231"},
        {"NEW YEARS DAY", "19961230", "Perth", "20", "19700102"}},
       "Writing Msg #42 To NEW YEARS EVE\n"},
  };
  for (const MissedNight& c : cases) {
    ConfiguredBoard late("10 20 30");
    ConfiguredBoard onTime("10 20 30");
    late.board.WriteUsers(c.users);
    onTime.board.WriteUsers(c.users);
    RunOptions lateOptions = late.Options(c.clock);
    lateOptions.arguments = {"--date=" + c.date};
    RunResult lateRun = RunBinary(CANDELA_BINARY, lateOptions);
    RunResult onTimeRun = onTime.Run(c.onTime);
    ASSERT_EQ(onTimeRun.status, 0) << c.name << onTimeRun.err;
    EXPECT_EQ(lateRun.status, 0) << c.name;
    EXPECT_EQ(lateRun.err, "") << c.name;
    EXPECT_EQ(lateRun.out, onTimeRun.out) << c.name;
    EXPECT_NE(lateRun.out.find(c.expectedLine), std::string::npos) << c.name << lateRun.out;
    EXPECT_EQ(Results(late), Results(onTime)) << c.name;
  }
}

}  // namespace
