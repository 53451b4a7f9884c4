// The coming-birthdays bulletins: their lines, byte for byte, and their files
// beside the daily pair.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "files/errors.h"
#include "run/upcoming_bulletin.h"
#include "test_support.h"

namespace candela {
namespace {

using testing_support::Blanks;
using testing_support::Lines;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The first list is taken by value and extended as a copy, so the shared banner constants can be
// passed without being changed.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Parentheses are needed here: with braces the string would be made of two characters instead of
// 79 copies of one.
const std::string kRule(79, '\xCD');
const std::string kHeading = "CANDELA v1.04\xE1 Coming Birthdays";  // 31 characters
const std::string kAhead = "Birthdays In The Next 7 Days";          // 28
const std::string kNobody = "No Birthdays In The Next 7 Days";      // 31
const std::string kWhite = "\x1B[1;37m", kGreen = "\x1B[1;32m", kRed = "\x1B[1;31m";

// The centred lines fill 78 columns, with the odd blank on the right: 23 + 31 + 24 for the
// heading, 25 + 28 + 25 for the line below it. In colour the seven bytes of the escape are counted
// too, giving 24 + 7 + 31 + 24 = 86.
const std::vector<std::string> kPlainBanner = {
    "\x1B[2J", Blanks(23) + kHeading + Blanks(24), "", Blanks(25) + kAhead + Blanks(25), "", kRule,
    ""};
// Escape bytes count towards the width of 86.
const std::vector<std::string> kColourBanner = {
    "\x1B[2J", Blanks(24) + kWhite + kHeading + Blanks(24),
    "",        Blanks(25) + kGreen + kAhead + Blanks(26),
    "",        "\x1B[1;36m" + kRule,
    ""};
const std::vector<std::string> kPlainFooter = {"", kRule, ""};
// The closing escape resets the colour, so that whatever is shown after the bulletin does not
// inherit the rule's.
const std::vector<std::string> kColourFooter = {"", "\x1B[1;36m" + kRule + "\x1B[0m", ""};

// Today 15 March 1996 (a Friday), seven days ahead.
UpcomingScan WeekAhead(std::vector<ComingBirthday> found) {
  UpcomingScan scan = StartUpcomingScan(1996, 3, 15, 7, "ALL");
  // The found list is put in by hand, so the tests need no user records. Its numbers are days
  // after today: 1 is Saturday the 16th, 5 is Wednesday the 20th.
  scan.found = std::move(found);
  return scan;
}

RunSettings Settings() {
  RunSettings settings;
  settings.versionText = kVersionText;
  return settings;
}

// The entries arrive as days 5, 1, 5 and must come out as 1, 5, with ANN ADAMS still ahead of the
// other name on the same day. Days without a birthday get no heading, and a blank line stands
// between days but not after the last. Each control byte becomes one "?", while the bytes \x89 and
// \x81 pass unchanged.
TEST(ComingBulletin, DaysInDateOrderWithTheirNamesInFileOrder) {
  // Found in file order; the second has a control byte in its name.
  UpcomingScan scan =
      WeekAhead({{5, "ANN ADAMS"}, {1, "BOB\x1A\x07 BROWN"}, {5, "Zo\x89 M\x81ller"}});
  BulletinLines lines = ComingBulletinLines(Settings(), scan);
  EXPECT_EQ(lines.plain,
            Concat(Concat(kPlainBanner, {"  Saturday, 16th March 1996", Blanks(8) + "BOB?? BROWN",
                                         "", "  Wednesday, 20th March 1996",
                                         Blanks(8) + "ANN ADAMS", Blanks(8) + "Zo\x89 M\x81ller"}),
                   kPlainFooter));
  EXPECT_EQ(
      lines.colour,
      Concat(Concat(kColourBanner,
                    {"  " + kWhite + "Saturday, 16th March 1996", Blanks(8) + kRed + "BOB?? BROWN",
                     "", "  " + kWhite + "Wednesday, 20th March 1996",
                     Blanks(8) + kRed + "ANN ADAMS", Blanks(8) + kRed + "Zo\x89 M\x81ller"}),
             kColourFooter));
}

// With nothing found, one centred line takes the place of the day list, between the same banner
// and footer.
TEST(ComingBulletin, NobodyAheadGivesTheLineForNobody) {
  BulletinLines lines = ComingBulletinLines(Settings(), WeekAhead({}));
  EXPECT_EQ(lines.plain,
            Concat(Concat(kPlainBanner, {Blanks(23) + kNobody + Blanks(24)}), kPlainFooter));
  EXPECT_EQ(
      lines.colour,
      Concat(Concat(kColourBanner, {Blanks(24) + kGreen + kNobody + Blanks(24)}), kColourFooter));
}

// A host directory, a program directory and a bulletin directory holding
// the daily pair.
struct Board {
  TempDir dir;
  RunSettings settings = Settings();

  Board() {
    std::filesystem::create_directories(dir / "gt");
    std::filesystem::create_directories(dir / "bulletins");
    settings.hostDir = (dir / "gt").string();
    settings.hostLrSetting = (dir / "gt" / "lr").string();
    settings.bulletinDir = (dir / "bulletins").string();
    // The daily pair gets known contents, so a test can tell if writing the coming pair touched
    // it.
    WriteBytes(dir / "bulletins" / "candela", "daily plain\r\n");
    WriteBytes(dir / "bulletins" / "candela.cbs", "daily colour\r\n");
  }
  std::string Bulletin(const std::string& name) { return ReadBytes(dir / "bulletins" / name); }
  // A set makes the comparison independent of directory order, and any leftover extra file would
  // make it fail.
  std::set<std::string> BulletinFiles() { return testing_support::FileNames(dir / "bulletins"); }
};

TEST(ComingBulletin, WritesThePairBesideTheDailyOneAndReplacesIt) {
  Board board;
  // The old file's name is in capitals although the bulletin is written as "upcoming". It must be
  // found regardless of case and replaced under its existing name, not joined by a second file;
  // the new colour file takes the name as given.
  WriteBytes(board.dir / "bulletins" / "UPCOMING", "last week's plain\r\n");
  UpcomingScan scan = WeekAhead({{1, "BOB BROWN"}});
  WriteComingBulletins(board.settings, scan, "upcoming");
  // The expected bytes come from ComingBulletinLines itself, whose text the tests above pin down;
  // here only the writing is in question.
  BulletinLines lines = ComingBulletinLines(board.settings, scan);
  EXPECT_EQ(board.Bulletin("UPCOMING"), Lines(lines.plain));
  EXPECT_EQ(board.Bulletin("upcoming.cbs"), Lines(lines.colour));
  EXPECT_EQ(board.Bulletin("candela"), "daily plain\r\n");
  EXPECT_EQ(board.Bulletin("candela.cbs"), "daily colour\r\n");
  EXPECT_EQ(board.BulletinFiles(),
            (std::set<std::string>{"candela", "candela.cbs", "UPCOMING", "upcoming.cbs"}));
}

TEST(ComingBulletin, PlainBulletinIsBbsInTheHostsDirectory) {
  Board board;
  // Making both directories the same is what gives the plain bulletin its ".bbs" ending; the
  // colour one keeps ".cbs".
  board.settings.hostDir = board.settings.bulletinDir;
  WriteComingBulletins(board.settings, WeekAhead({}), "soon");
  EXPECT_EQ(board.BulletinFiles(),
            (std::set<std::string>{"candela", "candela.cbs", "soon.bbs", "soon.cbs"}));
}

TEST(ComingBulletin, MissingBulletinDirectoryNamesThePlainBulletin) {
  Board board;
  board.settings.bulletinDir = (board.dir / "nowhere").string();
  try {
    WriteComingBulletins(board.settings, WeekAhead({}), "upcoming");
    // FAIL leaves the test at once, so the check after the handler runs only when the error was
    // thrown.
    FAIL() << "a missing bulletin directory must stop the run";
  } catch (const files::FatalError& error) {
    EXPECT_EQ(error.words, "Path not found");
    // The path is joined with a backslash and has no ".cbs", which shows that the plain bulletin
    // is the one reported.
    EXPECT_EQ(error.path, board.settings.bulletinDir + "\\upcoming");
  }
  // The failed write must not have created the directory either.
  EXPECT_FALSE(std::filesystem::exists(board.dir / "nowhere"));
}

}  // namespace
}  // namespace candela
