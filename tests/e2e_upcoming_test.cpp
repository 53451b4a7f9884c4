// The coming-birthdays bulletin end to end: the real binary on boards built
// for it, the date pinned by faketime, run once without and once with
// --upcoming on the same board, so that everything but the coming pair can be
// compared byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "binary_runner.h"
#include "board_fixture.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ConfiguredBoard;
using testing_support::ReadBytes;
using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TestUser;
using testing_support::TreeSnapshot;
using testing_support::WriteBytes;

// Body looks for lines equal to this whole string, so a rule that is shorter, longer or mixed with
// colour codes does not count as one.
const std::string kRule(79, '\xCD');

// Every file under a directory and its bytes, by its path below it.
using Files = std::map<std::string, std::string>;

// Only regular files are taken, so a directory that is new or gone does not show here. The keys
// are relative, so Restore can join them to the root again.
Files FilesUnder(const fs::path& root) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), root).string()] = ReadBytes(entry.path());
    }
  }
  return files;
}

// Puts the board's files back as they were: a run makes no directory.
void Restore(const fs::path& root, const Files& files) {
  // FilesUnder has finished its walk before the loop body runs, so removing files here does not
  // disturb a directory iterator still in use.
  for (const auto& [path, bytes] : FilesUnder(root)) {
    if (!files.count(path)) fs::remove(root / path);
  }
  // Every kept file is written again, changed or not, which also brings back one the run deleted.
  // Only names and bytes are restored, as Files holds nothing else.
  for (const auto& [path, bytes] : files) WriteBytes(root / path, bytes);
}

// Splits at CR LF and drops the line ends: "a\r\n\r\nb" gives "a", "" and "b". A line end at the
// very end adds no empty line after it, and a last line without one is still kept.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    // After a last line without a line end this goes past the size, which ends the loop.
    at = end + 2;
  }
  return lines;
}

// The plain coming bulletin's lines between its banner's rule and its
// closing rule, without the empty lines next to those rules.
std::vector<std::string> Body(const std::string& bulletin) {
  std::vector<std::string> lines = SplitLines(bulletin);
  auto first = std::find(lines.begin(), lines.end(), kRule);
  // The base of a reverse iterator stands one past the element found, so one less is the closing
  // rule itself.
  auto last = std::find(lines.rbegin(), lines.rend(), kRule).base() - 1;
  // Three apart is the least that leaves a valid range below, an empty one; a single rule gives 0
  // and is turned away here.
  if (first == lines.end() || last - first < 3) return {};
  return {first + 2, last - 1};
}

// Eight days before kYearEnd, so that a user with this date is left out for some other reason than
// being inactive.
const std::string kRecent = "19961220";

// A week ahead of Saturday 28 December 1996 ends on 4 January 1997: users
// on today, tomorrow, +3 (a month and a year end), +4, +7 and +8 days,
// eligible and not.
const std::vector<TestUser> kYearEndUsers = {
    {"TODAY TOM", kRecent, "Perth", "20", "19701228"},
    {"NEW YEAR NED", kRecent, "Perth", "20", "19710101"},
    {"TOMORROW TESS", kRecent, "Perth", "20", "19701229"},
    {"NOT IN FILTER", kRecent, "Perth", "40", "19701229"},
    {"YEAR END YVONNE", kRecent, "Perth", "20", "19701231"},
    {"INACTIVE IAN", "19950101", "Perth", "20", "19701231"},
    {"WEEK WILL", kRecent, "Perth", "20", "19700104"},
    // 179 days before today, 186 before her birthday.
    {"FADING FAY", "19960702", "Perth", "20", "19700104"},
    {"EIGHT EVE", kRecent, "Perth", "20", "19700105"},
    {"  SECOND TESS  ", kRecent, "Perth", "10", "19801229"}};
// Days come in calendar order whatever the order of the users: NEW YEAR NED is second in the list
// above but third here. Within a day the users' own order holds, and the blanks around SECOND TESS
// are gone. TODAY TOM at +0 and EIGHT EVE at +8 fall just outside the week, and FADING FAY is
// missing although WEEK WILL has the same birthday.
const std::vector<std::string> kYearEndBody = {"  Sunday, 29th December 1996",
                                               "        TOMORROW TESS",
                                               "        SECOND TESS",
                                               "",
                                               "  Tuesday, 31st December 1996",
                                               "        YEAR END YVONNE",
                                               "",
                                               "  Wednesday, 1st January 1997",
                                               "        NEW YEAR NED",
                                               "",
                                               "  Saturday, 4th January 1997",
                                               "        WEEK WILL"};
const std::string kYearEnd = "1996-12-28 10:30:00";

// The title becomes part of the test's name, so it must be unique and made of letters and digits.
// The body is what Body should return for the plain bulletin.
struct Case {
  std::string title, when;
  int days;
  std::vector<TestUser> users;
  std::vector<std::string> body;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.title;
}

class ComingBulletinRuns : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running. The expected days hold only under the
    // pinned date.
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

TEST_P(ComingBulletinRuns, ListsTheEligibleUsersAndChangesNothingElse) {
  const Case& c = GetParam();
  ConfiguredBoard board("10 20 30");
  board.board.WriteUsers(c.users);
  const fs::path root = board.board.dir.path;
  // Taken after the users are written and before the first run, so that both runs start from the
  // same board.
  const Files before = FilesUnder(root);

  RunResult without = board.Run(c.when);
  ASSERT_EQ(without.status, 0) << without.err;
  const auto daily = TreeSnapshot(root);
  EXPECT_FALSE(daily.count("bulletins/upcoming"));
  EXPECT_FALSE(daily.count("bulletins/upcoming.cbs"));

  // Whatever the first run left behind would otherwise alter the second run's input and show up as
  // a difference the option did not make.
  Restore(root, before);
  RunOptions options = board.Options(c.when);
  options.arguments = {"--upcoming=" + std::to_string(c.days)};
  RunResult with = RunBinary(CANDELA_BINARY, options);
  ASSERT_EQ(with.status, 0) << with.err;
  // In an ordinary run the option adds nothing to standard output, unlike in a dry run.
  EXPECT_EQ(with.out, without.out);
  const std::string plain = ReadBytes(root / "bulletins" / "upcoming");
  const std::string colour = ReadBytes(root / "bulletins" / "upcoming.cbs");
  auto coming = TreeSnapshot(root);
  // The erase does two jobs: its count shows that the file was written, and taking it out leaves a
  // tree that must equal the daily one.
  EXPECT_EQ(coming.erase("bulletins/upcoming"), 1u);
  EXPECT_EQ(coming.erase("bulletins/upcoming.cbs"), 1u);
  // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
  // trees.
  EXPECT_TRUE(coming == daily) << "a file other than the coming pair differs";

  EXPECT_EQ(Body(plain), c.body);
  // The colour one has the same lines, the names in bright red.
  EXPECT_EQ(SplitLines(colour).size(), SplitLines(plain).size());
  for (const std::string& line : c.body) {
    // Picks out the names by their indent of exactly eight. Date headings start at column 2 and
    // the centred "No Birthdays" line at 23, so neither is looked for in red.
    if (line.size() > 8 && line.find_first_not_of(' ') == 8) {
      // The colour code stands after the indent, and the line end must follow the name directly,
      // with no other code between.
      EXPECT_NE(colour.find("        \x1B[1;31m" + line.substr(8) + "\r\n"), std::string::npos)
          << line;
    }
  }
}

// Each case has somebody just outside the range or a date that may not exist. In NobodyAhead, 15
// March plus 3 days ends on the 18th, so a birthday today and one on the 19th both stay out. In
// NoLeapYearAhead, 6 March is 8 days after 26 February.
INSTANTIATE_TEST_SUITE_P(
    Run, ComingBulletinRuns,
    ::testing::Values(Case{"AcrossTheYearEnd", kYearEnd, 7, kYearEndUsers, kYearEndBody},
                      // Monday 26 February 1996, a leap year: February ends on the 29th.
                      Case{"LeapYearAhead",
                           "1996-02-26 10:30:00",
                           7,
                           {{"LEAP LING", "19960220", "Perth", "20", "19720229"},
                            {"MARCH MAY", "19960220", "Perth", "20", "19700301"},
                            {"TODAY TOM", "19960220", "Perth", "20", "19700226"}},
                           {"  Thursday, 29th February 1996", "        LEAP LING", "",
                            "  Friday, 1st March 1996", "        MARCH MAY"}},
                      // Wednesday 26 February 1997: no 29th, so nobody born on it is listed.
                      Case{"NoLeapYearAhead",
                           "1997-02-26 10:30:00",
                           7,
                           {{"LEAP LING", "19970220", "Perth", "20", "19720229"},
                            {"MARCH MAY", "19970220", "Perth", "20", "19700301"},
                            {"EIGHT EVE", "19970220", "Perth", "20", "19700306"}},
                           {"  Saturday, 1st March 1997", "        MARCH MAY"}},
                      Case{"NobodyAhead",
                           "1996-03-15 10:30:00",
                           3,
                           {{"TODAY TOM", "19960305", "Perth", "20", "19700315"},
                            {"LATER LEN", "19960305", "Perth", "20", "19700319"}},
                           {std::string(23, ' ') + "No Birthdays In The Next 3 Days" +
                            std::string(24, ' ')}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.title; });

// A board whose every run happens at kYearEnd. Its Run hides the one of ConfiguredBoard, taking
// arguments in place of a time. Runs on one object share its files, so a later run sees what an
// earlier one wrote.
struct YearEndBoard : ConfiguredBoard {
  YearEndBoard() : ConfiguredBoard("10 20 30") { board.WriteUsers(kYearEndUsers); }
  RunResult Run(std::vector<std::string> arguments) const {
    RunOptions options = Options(kYearEnd);
    options.arguments = std::move(arguments);
    return RunBinary(CANDELA_BINARY, options);
  }
};

class ComingBulletinOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

TEST_F(ComingBulletinOptions, DryRunListsWhatTheBulletinWouldHold) {
  YearEndBoard board;
  const auto before = TreeSnapshot(board.board.dir.path);
  RunResult plain = board.Run({"--dry-run"});
  RunResult coming = board.Run({"--dry-run", "--upcoming=7"});
  // One check after both runs covers them both, and since neither may write, no Restore is needed
  // between them.
  EXPECT_EQ(TreeSnapshot(board.board.dir.path), before);
  ASSERT_EQ(coming.status, 0) << coming.err;
  std::string listed = "Birthdays in the next 7 days:\n";
  for (const std::string& line : kYearEndBody) listed += line + "\n";
  // The list comes after the whole plain output, with the bulletin's own lines but bare newlines
  // and no rules.
  EXPECT_EQ(coming.out, plain.out + listed);
}

TEST_F(ComingBulletinOptions, CheckSaysWhereTheBulletinWouldGo) {
  YearEndBoard board;
  const auto before = TreeSnapshot(board.board.dir.path);
  const std::string dir = board.bulletins.string();
  RunResult daily = board.Run({"--check"});
  EXPECT_EQ(daily.out.find("Coming bulletins"), std::string::npos);
  RunResult coming = board.Run({"--check", "--upcoming=7", "--upcoming-name=SOON"});
  EXPECT_EQ(coming.status, 0) << coming.out;
  // Both lines are in one search, so the coming pair must be reported directly below the daily
  // pair.
  EXPECT_NE(coming.out.find("Bulletins: " + dir + "/BIRTHDAY and " + dir + "/BIRTHDAY.cbs\n" +
                            "Coming bulletins: " + dir + "/SOON and " + dir + "/SOON.cbs\n"),
            std::string::npos)
      << coming.out;
  EXPECT_EQ(TreeSnapshot(board.board.dir.path), before);
}

// The configured name is BIRTHDAY, so the clash is found whatever the letter case, and the message
// spells the name as the option gave it.
TEST_F(ComingBulletinOptions, TheNameOfTheDailyBulletinIsRefused) {
  YearEndBoard board;
  const auto before = TreeSnapshot(board.board.dir.path);
  const std::string plain = board.bulletins.string() + "/birthday";
  RunResult run = board.Run({"--upcoming=7", "--upcoming-name=birthday"});
  EXPECT_EQ(run.status, 1);
  const std::string origin = " (--upcoming-name, and candela.cfg line 4: the bulletin name)";
  EXPECT_EQ(run.err, "candela: Same name as the daily bulletin: " + plain + origin + "\n");
  // The refusal comes before any of the daily work: not even the usual files are written.
  EXPECT_EQ(TreeSnapshot(board.board.dir.path), before);
  RunResult check = board.Run({"--check", "--upcoming=7", "--upcoming-name=birthday"});
  EXPECT_EQ(check.status, 1);
  // The check reports the same clash with the same origin, but on standard output as part of its
  // report.
  EXPECT_NE(
      check.out.find("Coming bulletins: Same name as the daily bulletin: " + plain + origin + "\n"),
      std::string::npos)
      << check.out;
}

TEST_F(ComingBulletinOptions, ItsOwnNameAndNoBulletinDirectory) {
  YearEndBoard board;
  ASSERT_EQ(board.Run({"--upcoming=7", "--upcoming-name=SOON"}).status, 0);
  EXPECT_EQ(Body(ReadBytes(board.bulletins / "SOON")), kYearEndBody);
  EXPECT_TRUE(fs::exists(board.bulletins / "SOON.cbs"));
  // The name given replaces the default one; it does not add a second pair.
  EXPECT_FALSE(fs::exists(board.bulletins / "upcoming"));

  // With no bulletin directory there is nowhere to write the coming pair
  // either: the run is the run without the option.
  YearEndBoard bare;
  // The empty third argument is the bulletin directory. This must come before the files are kept
  // below, or Restore would bring back the old configuration.
  bare.board.WriteConfig(bare.listing.string(), bare.greetings.string(), "", "BIRTHDAY",
                         "10 20 30");
  const fs::path root = bare.board.dir.path;
  const Files before = FilesUnder(root);
  RunResult without = bare.Run({});
  const auto daily = TreeSnapshot(root);
  Restore(root, before);
  RunResult with = bare.Run({"--upcoming=7"});
  EXPECT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(with.out, without.out);
  // Nothing is erased from the snapshot here, as no coming pair may exist at all.
  EXPECT_EQ(TreeSnapshot(root), daily);
}

}  // namespace
