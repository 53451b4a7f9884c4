/*
 * Runs WriteBulletins against a throwaway board and compares the files it leaves, byte for byte,
 * with bulletins put together here from banner, names and footer. Board supplies the directories
 * and settings; a test changes the settings it is about, runs the writer and reads back the
 * contents or the set of file names. The later tests cover the choice of the plain bulletin's
 * name, replacement of old bulletins, clearing of leftover temporary files and the error for a
 * missing directory. Those about file ownership need root to set up.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/errors.h"
#include "run/bulletins.h"
#include "run/candela.h"
#include "test_support.h"

namespace candela {
namespace {

using testing_support::Blanks;
using testing_support::Lines;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// CDh is the double horizontal line of code page 437.
const std::string kRule(79, '\xCD');
const std::string kHeading = "CANDELA v1.04\xE1 Birthday Bulletin";  // 32 characters
const std::string kNotice =
    "I've Just Noticed That The Following People Have Birthdays Today";      // 64
const std::string kDate = "Friday, 15th March 1996";                         // 23
const std::string kInvitation = "So Why Not Join Me In Wishing Them All A";  // 40
const std::string kWish = "B I G    H A P P Y    B I R T H D A Y";           // 37

// The centred lines are 78 wide, with an odd blank going to the right: the heading is 23 + 32 +
// 23, the wish 20 + 37 + 21. The date line is passed in because its padding depends on the date's
// length.
std::vector<std::string> PlainBanner(const std::string& dateLine) {
  return {"\x1B[2J", Blanks(23) + kHeading + Blanks(23),
          "",        Blanks(7) + kNotice + Blanks(7),
          "",        dateLine,
          "",        Blanks(19) + kInvitation + Blanks(19),
          "",        Blanks(20) + kWish + Blanks(21),
          "",        kRule,
          ""};
}

// Escape bytes count towards the widths 86 and 100.
std::vector<std::string> ColourBanner(const std::string& dateLine) {
  // A seven-byte colour code counts as text when the line is centred: the heading is 23 + 7 + 32 +
  // 24 = 86. The wish has codes of 12, 7 and 4 bytes, so 20 + 23 + 37 + 20 = 100. Recount the
  // blanks whenever a code changes length.
  return {"\x1B[2J", Blanks(23) + "\x1B[1;37m" + kHeading + Blanks(24),
          "",        Blanks(7) + "\x1B[1;32m" + kNotice + Blanks(8),
          "",        dateLine,
          "",        Blanks(19) + "\x1B[1;32m" + kInvitation + Blanks(20),
          "",        Blanks(20) + "\x1B[0;5;30;40m\x1B[1;37m" + kWish + "\x1B[0m" + Blanks(20),
          "",        "\x1B[1;36m" + kRule,
          ""};
}

// The plain line is 27 + 23 + 28 = 78; the coloured one is 28 + 7 + 23 + 28 = 86.
const std::string kPlainDateLine = Blanks(27) + kDate + Blanks(28);
const std::string kColourDateLine = Blanks(28) + "\x1B[1;37m" + kDate + Blanks(28);
const std::vector<std::string> kPlainFooter = {"", kRule, ""};
// The colour is reset after the rule, so it does not run on into what the caller sees next.
const std::vector<std::string> kColourFooter = {"", "\x1B[1;36m" + kRule + "\x1B[0m", ""};

// The first list is taken by value, so the caller's own stays as it was and calls can be nested.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A host directory, a program directory and a bulletin directory.
struct Board {
  TempDir dir;
  RunSettings settings;

  // The bulletin directory differs from both the host directory and the LR setting, so by default
  // the plain bulletin has no extension. The version text has to match the one spelt out in
  // kHeading, and todayLong is a fixed text, so the expected files do not depend on the clock.
  Board() {
    std::filesystem::create_directories(dir / "gt");
    std::filesystem::create_directories(dir / "candela");
    std::filesystem::create_directories(dir / "bulletins");
    settings.versionText = kVersionText;
    settings.today.todayLong = kDate;
    settings.hostDir = (dir / "gt").string();
    settings.programDir = (dir / "candela").string();
    settings.hostLrSetting = (dir / "gt" / "lr").string();
    settings.bulletinDir = (dir / "bulletins").string();
    settings.bulletinName = "candela";
  }

  // The name must be in its exact case here, which lets the tests tell CANDELA from candela.
  std::string Bulletin(const std::string& name) { return ReadBytes(dir / "bulletins" / name); }
  std::set<std::string> BulletinFiles() { return testing_support::FileNames(dir / "bulletins"); }
};

TEST(Bulletins, WritesPlainAndColourBulletinsForTheReport) {
  Board board;
  // CP437 letters are copied as they are.
  WriteBulletins(board.settings, {"Jane Citizen", "Bob O'Brien-Smith", "Zo\x89 M\x81ller"});

  // Names start after 29 blanks whatever their length; unlike the banner they are not centred.
  std::vector<std::string> plainNames = {Blanks(29) + "Jane Citizen",
                                         Blanks(29) + "Bob O'Brien-Smith",
                                         Blanks(29) + "Zo\x89 M\x81ller"};
  std::vector<std::string> colourNames = {Blanks(29) + "\x1B[1;31mJane Citizen",
                                          Blanks(29) + "\x1B[1;31mBob O'Brien-Smith",
                                          Blanks(29) + "\x1B[1;31mZo\x89 M\x81ller"};
  EXPECT_EQ(board.Bulletin("candela"),
            Lines(Concat(Concat(PlainBanner(kPlainDateLine), plainNames), kPlainFooter)));
  EXPECT_EQ(board.Bulletin("candela.cbs"),
            Lines(Concat(Concat(ColourBanner(kColourDateLine), colourNames), kColourFooter)));
  // The whole set is compared, so a temporary file left behind by a normal run would fail here.
  EXPECT_EQ(board.BulletinFiles(), (std::set<std::string>{"candela", "candela.cbs"}));
}

// A control byte is "?" in its own name only, whatever the names about it.
TEST(Bulletins, ControlBytesAreQuestionMarksInTheirOwnNameOnly) {
  Board board;
  // In the fourth name only the escape byte is replaced: "[2J" is printable and stays, but no
  // longer clears a screen. The empty name keeps its own line, and the names after a bad one come
  // out unchanged.
  WriteBulletins(board.settings, {"Ann\x01", "\x1a", "", "Bo\x1b[2J", "Cy"});
  const std::vector<std::string> shown = {"Ann?", "?", "", "Bo?[2J", "Cy"};
  std::vector<std::string> plainNames, colourNames;
  for (const std::string& name : shown) {
    plainNames.push_back(Blanks(29) + name);
    colourNames.push_back(Blanks(29) + "\x1B[1;31m" + name);
  }
  EXPECT_EQ(board.Bulletin("candela"),
            Lines(Concat(Concat(PlainBanner(kPlainDateLine), plainNames), kPlainFooter)));
  EXPECT_EQ(board.Bulletin("candela.cbs"),
            Lines(Concat(Concat(ColourBanner(kColourDateLine), colourNames), kColourFooter)));
}

TEST(Bulletins, EmptyReportGivesBannerAndFooterOnly) {
  Board board;
  WriteBulletins(board.settings, {});
  EXPECT_EQ(board.Bulletin("candela"), Lines(Concat(PlainBanner(kPlainDateLine), kPlainFooter)));
  EXPECT_EQ(board.Bulletin("candela.cbs"),
            Lines(Concat(ColourBanner(kColourDateLine), kColourFooter)));
}

TEST(Bulletins, EmptyDateGivesBlankDateLines) {
  Board board;
  board.settings.today.todayLong = "";
  WriteBulletins(board.settings, {});
  // With no date, 78 blanks remain. The coloured line still holds its seven-byte code, so 79
  // blanks are shared out as 39 and 40.
  EXPECT_EQ(board.Bulletin("candela"), Lines(Concat(PlainBanner(Blanks(78)), kPlainFooter)));
  EXPECT_EQ(board.Bulletin("candela.cbs"),
            Lines(Concat(ColourBanner(Blanks(39) + "\x1B[1;37m" + Blanks(40)), kColourFooter)));
}

// The plain bulletin gets .bbs when its directory equals either setting. The comparison is of
// exact text: "BULLETINS" does not match "bulletins", although file names elsewhere are matched
// without regard to case.
TEST(Bulletins, PlainBulletinIsBbsOnlyInTheHostsOwnDirectories) {
  struct Case {
    const char* what;
    std::string hostDir;  // relative to the board; the bulletins live in "bulletins"
    std::string lrSetting;
    std::string plainName;
  };
  const Case cases[] = {
      {"equal to the host directory", "bulletins", "gt/lr", "candela.bbs"},
      {"equal to the LR setting", "gt", "bulletins", "candela.bbs"},
      {"differing only in letter case", "BULLETINS", "Bulletins", "candela"},
      {"differing from both", "gt", "gt/lr", "candela"},
  };
  for (const Case& c : cases) {
    // A fresh board for each case keeps the plain bulletin of one case out of the file set of the
    // next.
    Board board;
    board.settings.hostDir = (board.dir / c.hostDir).string();
    board.settings.hostLrSetting = (board.dir / c.lrSetting).string();
    WriteBulletins(board.settings, {"Jane Citizen"});
    EXPECT_EQ(board.BulletinFiles(), (std::set<std::string>{c.plainName, "candela.cbs"})) << c.what;
  }
}

TEST(Bulletins, SecondRunReplacesTheBulletinsInsteadOfAddingToThem) {
  Board board;
  WriteBulletins(board.settings, {"Jane Citizen"});
  std::string plain = board.Bulletin("candela");
  std::string colour = board.Bulletin("candela.cbs");
  WriteBulletins(board.settings, {"Jane Citizen"});
  EXPECT_EQ(board.Bulletin("candela"), plain);
  EXPECT_EQ(board.Bulletin("candela.cbs"), colour);
  EXPECT_EQ(board.BulletinFiles(), (std::set<std::string>{"candela", "candela.cbs"}));
}

TEST(Bulletins, ReplacesBulletinsWhoseNamesDifferInCase) {
  Board board;
  WriteBytes(board.dir / "bulletins" / "CANDELA", "old plain\r\n");
  WriteBytes(board.dir / "bulletins" / "CANDELA.CBS", "old colour\r\n");
  WriteBulletins(board.settings, {});
  // The old files keep their upper-case names and take the new contents; a second pair in lower
  // case would show up in this set.
  EXPECT_EQ(board.BulletinFiles(), (std::set<std::string>{"CANDELA", "CANDELA.CBS"}));
  EXPECT_EQ(board.Bulletin("CANDELA"), Lines(Concat(PlainBanner(kPlainDateLine), kPlainFooter)));
}

// A run stopped while it wrote the bulletins leaves their temporary files;
// the next run takes out those of exactly the form it makes, and its own.
TEST(Bulletins, TemporaryFilesAStoppedRunLeftAreTakenOut) {
  Board board;
  const std::filesystem::path dir = board.dir / "bulletins";
  // The form is the bulletin's file name, then ".~tmp", then eight characters from a-z and 0-9.
  // Both the plain and the coloured bulletin can leave one.
  const std::set<std::string> left = {"candela.~tmpab12cd34", "candela.cbs.~tmp0000zzzz"};
  const std::set<std::string> others = {
      "candela.~tmpAB12CD34",   // letters the run never makes
      "candela.~tmpab12cd3",    // too short
      "candela.~tmpab12cd345",  // too long
      "other.~tmpab12cd34",     // another bulletin's
      "candela.~tmp-b12cd34",   // a sign the run never makes
  };
  for (const std::string& name : left) WriteBytes(dir / name, "half a bulletin");
  for (const std::string& name : others) WriteBytes(dir / name, "someone's file");
  // These two names have the right form, but one is a directory and the other a symbolic link, and
  // both must stay. Clearing by name alone would take them.
  std::filesystem::create_directory(dir / "candela.~tmpdirector");
  std::filesystem::create_symlink(board.dir / "gt", dir / "candela.~tmplinkedto");
  std::set<std::string> kept = others;
  kept.insert({"candela.~tmpdirector", "candela.~tmplinkedto"});
  // Only root can give a file away, so other accounts run the test without this part.
  if (::geteuid() == 0) {
    // Another account's file of that form is not the run's to take out.
    WriteBytes(dir / "candela.~tmpnobodys1", "nobody's");
    ASSERT_EQ(::chown((dir / "candela.~tmpnobodys1").c_str(), 65534, 65534), 0);
    kept.insert("candela.~tmpnobodys1");
  }
  WriteBulletins(board.settings, {"Jane Citizen"});
  // The names in left are missing from the expected set, which is how their removal is checked.
  std::set<std::string> expected = kept;
  expected.insert({"candela", "candela.cbs"});
  EXPECT_EQ(board.BulletinFiles(), expected);
  // A file that kept its name could still have been overwritten, so the contents are checked as
  // well.
  for (const std::string& name : others) EXPECT_EQ(ReadBytes(dir / name), "someone's file");
}

// On a board of another account's the run gives its temporary files to the
// directory's owner: what a stopped root run left of them is taken out too,
// and a third account's file of that form still is not.
TEST(Bulletins, TemporaryFilesLeftAsTheDirectoryOwnersAreTakenOut) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give files to other accounts";
  Board board;
  const std::filesystem::path dir = board.dir / "bulletins";
  // Owner 0 is the running account, since the test goes on only as root. 65534 becomes the
  // directory's owner below, and 4300 is neither of the two.
  const struct {
    const char* name;
    uid_t owner;
    bool takenOut;
  } cases[] = {
      {"candela.~tmpab12cd34", 65534, true},      // the directory's owner's
      {"candela.cbs.~tmp0000zzzz", 0, true},      // the running account's
      {"candela.~tmpthirds01", 4300, false},      // a third account's
      {"candela.cbs.~tmpthirds02", 4300, false},  // a third account's
  };
  for (const auto& c : cases) {
    WriteBytes(dir / c.name, "half a bulletin");
    ASSERT_EQ(::chown((dir / c.name).c_str(), c.owner, c.owner), 0);
  }
  // Without this the directory would belong to root, and the file owned by 65534 would count as a
  // stranger's.
  ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
  WriteBulletins(board.settings, {"Jane Citizen"});
  const std::set<std::string> names = board.BulletinFiles();
  for (const auto& c : cases) EXPECT_EQ(names.count(c.name) == 0, c.takenOut) << c.name;
  // The names form a set, so each count is 0 or 1 and a sum of 2 means both bulletins were
  // written.
  EXPECT_EQ(names.count("candela") + names.count("candela.cbs"), 2u);
}

TEST(Bulletins, MissingBulletinDirectoryNamesThePlainBulletin) {
  Board board;
  board.settings.bulletinDir = (board.dir / "nowhere").string();
  try {
    WriteBulletins(board.settings, {"Jane Citizen"});
    FAIL() << "a missing bulletin directory must stop the run";
  } catch (const files::FatalError& error) {
    EXPECT_EQ(error.words, "Path not found");
    // The plain bulletin is tried first, so it is the one named. The path is reported with the DOS
    // separator, not as mapped to the host.
    EXPECT_EQ(error.path, board.settings.bulletinDir + "\\candela");
  }
  // The run must not make up for the missing directory by creating it.
  EXPECT_FALSE(std::filesystem::exists(board.dir / "nowhere"));
}

}  // namespace
}  // namespace candela
