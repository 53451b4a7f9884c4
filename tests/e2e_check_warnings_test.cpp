// What the check warns of: boards that a run completes on, but not as their
// sysop may mean. A warning leaves the check's status 0, and the run still
// completes. And the levels the filter greets, said as the run greets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "binary_runner.h"
#include "board_fixture.h"

namespace {

using testing_support::ConfiguredBoard;
using testing_support::Lines;
using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TestUser;
using testing_support::UserRecordBytes;
using testing_support::WriteBytes;

// Returns the lines without their newlines. Empty lines in between are kept, a newline at the end
// adds no empty line, and empty text gives an empty list: "a\n\nb\n" becomes "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    // A last line without a newline runs to the end of the text; the step to end + 1 then ends the
    // loop.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// A board with JANE CITIZEN as its only user. Her birthday is the faked day and her level 20 is in
// the filter, so she is greeted unless a case changes the filter or the user file.
struct WarnedBoard : ConfiguredBoard {
  WarnedBoard() : ConfiguredBoard("10 20 30") {
    board.WriteUsers({{"JANE CITIZEN", "19960305", "Perth", "20", "19700315"}});
  }
  // Takes the full argument list, unlike the base's Run(), which it hides: a plain run is written
  // Run({}).
  RunResult Run(std::vector<std::string> arguments) const {
    RunOptions options = Options();
    options.arguments = std::move(arguments);
    return RunBinary(CANDELA_BINARY, options);
  }
  // candela.cfg's lines as given, each ended by CR LF.
  void Config(const std::vector<std::string>& lines) const {
    WriteBytes(board.program / "candela.cfg", Lines(lines));
  }
  std::vector<std::string> Values(const std::string& filter = "10 20 30") const {
    return {listing.string(), greetings.string(), bulletins.string(), "BIRTHDAY", filter};
  }
};

// Skips without faketime, because who is greeted depends on the day being 15 March.
class CheckWarnings : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

TEST_F(CheckWarnings, EachBoardGetsItsWarningsAndStatusZero) {
  const std::string users = "@/gt/_user.ctl";  // @ is the board's directory
  // Shared because a filter line that is missing and one that is empty both lead to this warning.
  const std::string emptyFilter =
      "the greeting filter (candela.cfg line 5) is empty: nobody is greeted";
  // Pads a record of 512 bytes to 600, as if the file came from a host with longer records.
  auto record600 = [](const TestUser& user) { return UserRecordBytes(user) + std::string(88, 0); };
  const struct Case {
    const char* what;
    std::function<void(WarnedBoard&)> make;
    // All warnings of the board in the order they are printed, without the "warning: " in front.
    std::vector<std::string> warnings;
    bool greets;  // whether the run greets JANE CITIZEN
  } cases[] = {
      {"a sixth line",
       [](WarnedBoard& b) {
         auto lines = b.Values();
         // Were this line read as a filter, "ALL" would let in every level; the warning says it
         // has no effect.
         lines.push_back("ALL");
         b.Config(lines);
       },
       {"candela.cfg has 6 lines: only the first 5 are read"},
       true},
      {"no filter line",
       [](WarnedBoard& b) {
         auto lines = b.Values();
         lines.pop_back();
         b.Config(lines);
       },
       {"candela.cfg has 4 lines, not 5: line 5 (the greeting filter) is taken as empty",
        emptyFilter},
       false},
      {"two lines",
       [](WarnedBoard& b) {
         auto lines = b.Values();
         // Keeps the listing and greeting areas, so the listing can still be posted although the
         // bulletin directory, its name and the filter are gone.
         lines.resize(2);
         b.Config(lines);
       },
       {"candela.cfg has 2 lines, not 5: lines 3 (the bulletin directory), 4 (the bulletin name) "
        "and 5 (the greeting filter) are taken as empty",
        emptyFilter},
       false},
      {"a byte-order mark, which the run reads past",
       [](WarnedBoard& b) {
         auto lines = b.Values();
         lines[0] = "\xEF\xBB\xBF" + lines[0];
         b.Config(lines);
       },
       {"candela.cfg line 1 (the listing area) begins with a byte-order mark (EF BB BF), which "
        "is not read as part of its value"},
       true},
      {"a byte-order mark within a value",
       [](WarnedBoard& b) {
         auto lines = b.Values();
         // The five letters of "BIRTH" come first, so the mark starts at character 6.
         lines[3] = "BIRTH\xEF\xBB\xBF";
         b.Config(lines);
       },
       {"candela.cfg line 4 (the bulletin name) holds a byte-order mark (EF BB BF) at character "
        "6, which is read as part of its value"},
       true},
      {"a tab in the filter",
       [](WarnedBoard& b) { b.Config(b.Values("10\t20 30")); },
       {"candela.cfg line 5 (the greeting filter) holds a control byte, 09h at character 3, read "
        "as part of its value"},
       true},
      {"control bytes in the filter",
       [](WarnedBoard& b) { b.Config(b.Values(std::string("10 20 30\x01\x02\x7F\x1B", 12))); },
       {"candela.cfg line 5 (the greeting filter) holds 4 control bytes, 01h at character 9, 02h "
        "at character 10, 7Fh at character 11 and 1 more, read as part of its value"},
       true},
      {"an empty filter", [](WarnedBoard& b) { b.Config(b.Values("")); }, {emptyFilter}, false},
      {"records of 600 bytes",
       [&](WarnedBoard& b) {
         // Three records of 600 bytes make 1800, which is 3 × 512 + 264. The second record is read
         // from byte 512 but starts at 600, so its fields are all 88 bytes off and no birth date
         // is found where one is expected.
         WriteBytes(b.board.host / "_user.ctl",
                    record600({"HOST HEADER RECORD", "", "", "", ""}) +
                        record600({"JANE CITIZEN", "19960305", "Perth", "20", "19700315"}) +
                        record600({"ANN ADAMS", "19960305", "Perth", "20", "19700101"}));
       },
       {users + " holds 3 records and 264 bytes: its length is no whole number of 512-byte "
                "records (a user file of another host version?)",
        "no record of " + users +
            " has a plausible birth date (8 digits, YYYYMMDD, of a real day): no birthday will "
            "be found (a user file of another host version?)"},
       false},
      {"an empty user file",
       [](WarnedBoard& b) { WriteBytes(b.board.host / "_user.ctl", ""); },
       {users + " is empty: nobody is examined"},
       false},
      {"the host's record alone",
       [](WarnedBoard& b) { b.board.WriteUsers({}); },
       {users + " holds no user record after the host's first: nobody is examined"},
       false},
      {"no plausible birth date",
       [](WarnedBoard& b) {
         // Three ways to miss: eight characters that are not all digits, eight digits with a month
         // 13, and an empty field.
         b.board.WriteUsers({{"JANE CITIZEN", "19960305", "Perth", "20", "15/03/70"},
                             {"ANN ADAMS", "19960305", "Perth", "20", "19701315"},
                             {"OLD TIMER", "19960305", "Perth", "20", ""}});
       },
       {"no record of " + users +
        " has a plausible birth date (8 digits, YYYYMMDD, of a real day): no birthday will be "
        "found (a user file of another host version?)"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new board for each case, because the real run below posts messages.
    WarnedBoard run;
    c.make(run);
    auto fill = [&run](std::string text) {
      // Starts from the beginning after each replacement, so the board's path must not contain an
      // '@' itself.
      for (std::size_t at; (at = text.find('@')) != std::string::npos;)
        text.replace(at, 1, run.board.dir.str());
      return text;
    };
    RunResult check = run.Run({"--check"});
    EXPECT_EQ(check.status, 0) << check.out;
    std::vector<std::string> warnings;
    for (const std::string& line : SplitLines(check.out)) {
      // Searching backwards from position 0 can match only at the start of the line. The 9
      // characters cut off are "warning: ".
      if (line.rfind("warning: ", 0) == 0) warnings.push_back(line.substr(9));
    }
    std::vector<std::string> expected;
    for (const std::string& warning : c.warnings) expected.push_back(fill(warning));
    // Compares the whole lists, so an unexpected extra warning or another order fails as well.
    EXPECT_EQ(warnings, expected) << check.out;
    EXPECT_NE(check.out.find("\nResult: a run would complete\n"), std::string::npos) << check.out;

    RunResult real = run.Run({});
    EXPECT_EQ(real.status, 0) << real.err;
    // Tests both directions: the greeting must be there when `greets` is true and must be missing
    // when it is false.
    EXPECT_EQ(real.out.find("Writing Msg #42 To JANE CITIZEN\n") != std::string::npos, c.greets)
        << real.out;
    // The listing is posted where line 1 says, a byte-order mark before it or not.
    EXPECT_NE(real.out.find("Writing Msg #8 To Sam Sysop\n"), std::string::npos) << real.out;
  }
}

// The line of the levels the filter greets says what the run does: a user
// of each level has a birthday today, and the run greets those of the
// levels the line names and no others.
TEST_F(CheckWarnings, TheGreetedLevelsAreThoseTheRunGreets) {
  // Each filter with the line expected for it. With "10 20 30", level 2 is greeted because it is
  // found in "20", and level 0 because it is found in "10". "ALL" lets in every level, but "all"
  // does not, so case matters.
  const struct Case {
    const char* filter;
    const char* line;
  } cases[] = {
      {"10 20 30", "0, 2, 10, 20, 30 of the levels in the user file (not 50, 99, (blank))"},
      {"ALL", "0, 2, 10, 20, 30, 50, 99, (blank): every level in the user file"},
      {"all", "none of the levels in the user file (not 0, 2, 10, 20, 30, 50, 99, (blank))"},
      // A level is found in the filter as a pattern: "50 9" holds 50 and 0, not 9 or 99.
      {"50 9", "0, 50 of the levels in the user file (not 2, 10, 20, 30, 99, (blank))"},
      {"", "none of the levels in the user file (not 0, 2, 10, 20, 30, 50, 99, (blank))"},
  };
  // Out of order and with 10 twice, while the expected lines list each level once, in numeric
  // order with the blank one last.
  const std::vector<std::string> levels = {"99", "10", "20", "0", "30", "2", "50", "", "10"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    WarnedBoard run;
    run.Config(run.Values(c.filter));
    std::vector<TestUser> users;
    for (const std::string& level : levels) {
      // The level is put into the name so that it can be read back from the run's rows. All of
      // them have their birthday today, which leaves the level as the only difference.
      users.push_back({"LEVEL " + (level.empty() ? std::string("BLANK") : level), "19960305",
                       "Perth", level, "19700315"});
    }
    run.board.WriteUsers(users);
    RunResult check = run.Run({"--check"});
    EXPECT_EQ(check.status, 0) << check.out;
    const std::string prefix = "\nGreeted levels: ";
    const std::size_t at = check.out.find(prefix);
    // Has to stop the test here, because the position is used to cut out the line below.
    ASSERT_NE(at, std::string::npos) << check.out;
    // The prefix itself begins with a newline, so the search for the line's end starts one
    // character later.
    const std::string line =
        check.out.substr(at + prefix.size(), check.out.find('\n', at + 1) - at - prefix.size());
    EXPECT_EQ(line, c.line);
    // The levels before " of the levels" or ": every level" are those greeted.
    std::vector<std::string> greeted;
    // A text that is not found gives npos, the largest value, so the minimum picks the one that is
    // there. For "10 20 30" this leaves "0, 2, 10, 20, 30".
    const std::string named =
        line.substr(0, std::min(line.find(" of the levels"), line.find(": every level")));
    // A line starting with "none" names no level, so the list stays empty. Otherwise the last name
    // has no ", " behind it and runs to the end, after which `from` lies past the text and the
    // loop stops.
    for (std::size_t from = 0; line.rfind("none", 0) != 0 && from < named.size();) {
      const std::size_t end = std::min(named.find(", ", from), named.size());
      greeted.push_back(named.substr(from, end - from));
      from = end + 2;
    }
    RunResult dry = run.Run({"--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    std::size_t rows = 0;
    for (const std::string& row : SplitLines(dry.out)) {
      if (row.rfind("  LEVEL ", 0) != 0) continue;
      ++rows;
      // "  LEVEL " is 8 characters long, so the level starts at position 8 and reaches to the next
      // space. BLANK is turned back into the "(blank)" that the check prints.
      const std::string name = row.substr(8, row.find(' ', 8) - 8);
      const std::string level = name == "BLANK" ? "(blank)" : name;
      // A row ends in Y exactly when its level is among those the check named, so a level wrongly
      // greeted fails just as one wrongly left out.
      EXPECT_EQ(row.back() == 'Y',
                std::find(greeted.begin(), greeted.end(), level) != greeted.end())
          << row;
    }
    // Makes sure that all 9 users were compared; without it, a changed row layout would skip every
    // row and the test would still pass.
    EXPECT_EQ(rows, levels.size()) << dry.out;
  }
}

}  // namespace
