// candela.skip end to end: the users it names are never greeted and never
// named in a bulletin, daily or coming, while the sysop's listing still lists
// them as not greeted; the check counts its names and warns of those that
// are no user's. Each board is run as it is and with its candela.skip.
#include <gtest/gtest.h>

#include <algorithm>

#include "binary_runner.h"
#include "board_fixture.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ConfiguredBoard;
using testing_support::ReadBytes;
using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TreeSnapshot;
using testing_support::WriteBytes;

const std::string kRecent = "19960305";

// Friday 15 March 1996: three birthdays today (two greeted), two in the
// coming week on one day.
struct LeftOutBoard : ConfiguredBoard {
  LeftOutBoard() : ConfiguredBoard("10 20 30") {
    board.WriteUsers({{"JANE CITIZEN", kRecent, "Perth", "20", "19700315"},
                      {"Wei Zhang", kRecent, "Brisbane", "30", "19800315"},
                      {"OLD TIMER", "19950101", "Hobart", "20", "19500315"},
                      {"ANN ADAMS", kRecent, "Perth", "20", "19700317"},
                      {"BOB BROWN", kRecent, "Perth", "10", "19750317"}});
  }
  RunResult Run(std::vector<std::string> arguments) const {
    RunOptions options = Options();
    options.arguments = std::move(arguments);
    return RunBinary(CANDELA_BINARY, options);
  }
};

std::vector<std::string> SplitLines(const std::string& bytes, const std::string& end) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t stop = bytes.find(end, at);
    if (stop == std::string::npos) stop = bytes.size();
    lines.push_back(bytes.substr(at, stop - at));
    at = stop + end.size();
  }
  return lines;
}

// The names a bulletin lists: its lines indented by indent blanks exactly.
std::vector<std::string> NamesIn(const std::string& bulletin, std::size_t indent) {
  std::vector<std::string> names;
  for (const std::string& line : SplitLines(bulletin, "\r\n")) {
    if (line.size() > indent && line.find_first_not_of(' ') == indent)
      names.push_back(line.substr(indent));
  }
  return names;
}

// The users a run greeted, from its status lines.
std::vector<std::string> Greeted(const std::string& out) {
  std::vector<std::string> names;
  for (const std::string& line : SplitLines(out, "\n")) {
    const std::size_t to = line.find(" To ");
    if (line.rfind("Writing Msg #", 0) == 0 && line.find("Sam Sysop") == std::string::npos)
      names.push_back(line.substr(to + 4));
  }
  return names;
}

// The mark the listing gives each user of the birthday table, "NAME Y".
std::vector<std::string> ListingMarks(const fs::path& listing) {
  std::vector<std::string> marks;
  for (const std::string& line : SplitLines(ReadBytes(listing / "GTMSGS" / "00001.MES"), "\r\n")) {
    if (line.size() < 3 || line.rfind("  ", 0) != 0 || (line.back() != 'Y' && line.back() != 'N'))
      continue;
    const std::size_t end = line.find("  ", 2);
    marks.push_back(line.substr(2, end - 2) + " " + line.back());
  }
  return marks;
}

class LeftOutUsers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

TEST_F(LeftOutUsers, AreNeitherGreetedNorNamedButStillListed) {
  const struct Case {
    const char* what;
    std::string skip;  // candela.skip's bytes
    std::vector<std::string> greeted, coming, marks;
    std::string leftOutLine;  // after "Left out: <path>: "
    std::vector<std::string> warnings;
  } cases[] = {
      {"a greeted user",
       "JANE CITIZEN\r\n",
       {"Wei Zhang"},
       {"ANN ADAMS", "BOB BROWN"},
       {"JANE CITIZEN N", "Wei Zhang Y", "OLD TIMER N"},
       "1 name, a user of the user file; 1 has a birthday today and is not greeted",
       {}},
      {"other letter case, blanks and tabs, LF line ends",
       "  jane CITIZEN \t\nann adams\nWEI ZHANG",
       {},
       {"BOB BROWN"},
       {"JANE CITIZEN N", "Wei Zhang N", "OLD TIMER N"},
       "3 names, 3 of them users of the user file; 2 have a birthday today and are not greeted",
       {}},
      {"a name that is nobody's",
       "NOBODY HERE\r\nBOB BROWN\r\n",
       {"JANE CITIZEN", "Wei Zhang"},
       {"ANN ADAMS"},
       {"JANE CITIZEN Y", "Wei Zhang Y", "OLD TIMER N"},
       "2 names, 1 of them users of the user file",
       {"candela.skip line 1: no user is named \"NOBODY HERE\""}},
      {"comments, blank lines and a Ctrl-Z end",
       "# JANE CITIZEN\r\n\r\n   \r\n  # Wei Zhang\r\nOLD TIMER\r\n\x1a"
       "ANN ADAMS\r\n",
       {"JANE CITIZEN", "Wei Zhang"},
       {"ANN ADAMS", "BOB BROWN"},
       {"JANE CITIZEN Y", "Wei Zhang Y", "OLD TIMER N"},
       "1 name, a user of the user file",
       {}},
      {"only comments",
       "# nobody yet\r\n",
       {"JANE CITIZEN", "Wei Zhang"},
       {"ANN ADAMS", "BOB BROWN"},
       {"JANE CITIZEN Y", "Wei Zhang Y", "OLD TIMER N"},
       "0 names: nobody is left out",
       {}},
  };
  // The board as it is: every greeting and every name.
  LeftOutBoard plain;
  ASSERT_EQ(plain.Run({"--upcoming=7"}).status, 0);
  const std::string everyone = ReadBytes(plain.bulletins / "BIRTHDAY");
  ASSERT_EQ(NamesIn(everyone, 29), (std::vector<std::string>{"JANE CITIZEN", "Wei Zhang"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LeftOutBoard run;
    WriteBytes(run.board.program / "candela.skip", c.skip);
    const auto before = TreeSnapshot(run.board.dir.path);

    RunResult check = run.Run({"--check", "--upcoming=7"});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("\nLeft out: " + (run.board.program / "candela.skip").string() + ": " +
                             c.leftOutLine + "\n"),
              std::string::npos)
        << check.out;
    std::vector<std::string> warnings;
    for (const std::string& line : SplitLines(check.out, "\n")) {
      if (line.rfind("warning: ", 0) == 0) warnings.push_back(line.substr(9));
    }
    EXPECT_EQ(warnings, c.warnings) << check.out;
    EXPECT_NE(
        check.out.find("User file: " + (run.board.host / "_user.ctl").string() +
                       ": 5 user records, 3 birthdays today, " + std::to_string(c.greeted.size()) +
                       (c.greeted.size() == 1 ? " user" : " users") + " to greet\n"),
        std::string::npos)
        << check.out;
    EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);

    RunResult real = run.Run({"--upcoming=7"});
    ASSERT_EQ(real.status, 0) << real.err;
    EXPECT_EQ(real.err, "");
    EXPECT_EQ(Greeted(real.out), c.greeted);
    EXPECT_EQ(NamesIn(ReadBytes(run.bulletins / "BIRTHDAY"), 29), c.greeted);
    EXPECT_EQ(NamesIn(ReadBytes(run.bulletins / "upcoming"), 8), c.coming);
    // The colour bulletins name the same users, each after its colour.
    for (const char* name : {"JANE CITIZEN", "Wei Zhang", "ANN ADAMS", "BOB BROWN"}) {
      const bool named = std::count(c.greeted.begin(), c.greeted.end(), name) +
                             std::count(c.coming.begin(), c.coming.end(), name) >
                         0;
      const std::string colour =
          ReadBytes(run.bulletins / "BIRTHDAY.cbs") + ReadBytes(run.bulletins / "upcoming.cbs");
      EXPECT_EQ(colour.find(std::string("\x1B[1;31m") + name) != std::string::npos, named) << name;
    }
    EXPECT_EQ(ListingMarks(run.listing), c.marks);
  }
}

// Without candela.skip, and with one that names nobody, a run writes the
// same bytes: the greetings, the bulletins and the listing.
TEST_F(LeftOutUsers, AFileThatLeavesNobodyOutChangesNothing) {
  LeftOutBoard without;
  LeftOutBoard with;
  WriteBytes(with.board.program / "candela.skip", "# nobody\r\nNOBODY HERE\r\n");
  RunResult a = without.Run({"--upcoming=7"});
  RunResult b = with.Run({"--upcoming=7"});
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(a.out, b.out);
  auto tree = [](const LeftOutBoard& board) {
    auto files = TreeSnapshot(board.board.dir.path);
    files.erase("candela/candela.cfg");  // it holds the board's own paths
    files.erase("gt/gt.cnf");
    files.erase("candela/candela.skip");
    return files;
  };
  EXPECT_EQ(tree(without), tree(with));
}

}  // namespace
