// The scan's cases run end to end: the real binary on boards built for them,
// with the day pinned by faketime, checked on the listing message's table,
// the bulletin's names and the printed "Writing Msg" lines.
#include <gtest/gtest.h>

#include "board_fixture.h"

namespace {

using testing_support::ConfiguredBoard;
using testing_support::ReadBytes;
using testing_support::TestUser;

// Turns each Case into a board, runs the binary at the case's moment and derives three expected
// texts from the same Expected rows. A row makes a table line whatever its mark; a row marked Y
// also makes a bulletin name and a "Writing Msg" line. ListedTable and BulletinNames cut the
// matching parts out of the files the run wrote, and the printed lines are cut from stdout. The
// texts are compared in order, so the rows must stand as the users do.
struct Expected {
  std::string name, city, age, level, mark;
};

// Text that is empty or all blanks gives npos, and npos + 1 wraps to 0, so the result is empty;
// "SMITH  " gives 4 + 1 and keeps five characters.
std::string TrimEnd(const std::string& text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The name and the city are given as the scan has them, trailing blanks
// included: the blanks count for the padding but are not written.
std::string TableLine(const Expected& e) {
  // Each trailing blank moves what follows one column left: "Hobart" has its age in column 70,
  // "Oslo  " in 68. A name over 33 characters or a city over 34 would wrap the unsigned count, and
  // std::string would throw.
  return "  " + TrimEnd(e.name) + std::string(33 - e.name.size(), ' ') + TrimEnd(e.city) +
         std::string(34 - e.city.size(), ' ') + e.age + "  " + e.level + "  " + e.mark + "\r\n";
}

// The birthday table as the listing message carries it: between the heading's
// separator and the separator before the sign-off.
std::string ListedTable(const std::string& text) {
  const std::string separator = " " + std::string(76, '\xCD') + "\r\n";
  // Searching from the heading skips a separator drawn above it. With no rows the two separators
  // touch, start equals end and the table is empty.
  std::size_t heading = text.find("  Name");
  std::size_t start = text.find(separator, heading) + separator.size();
  std::size_t end = text.rfind(separator);
  return text.substr(start, end - start);
}

// The names the plain bulletin lists, one a line after the 29-blank indent.
std::string BulletinNames(const std::string& bulletin) {
  std::string names;
  const std::string indent(29, ' ');
  // Matching the line break with the indent ties the blanks to the start of a line. Going on from
  // at + 2 leaves the break that ends this name free to open the next match.
  for (std::size_t at = bulletin.find("\r\n" + indent); at != std::string::npos;
       at = bulletin.find("\r\n" + indent, at + 2)) {
    std::size_t end = bulletin.find("\r\n", at + 2);
    names += bulletin.substr(at + 2 + indent.size(), end - at - 2 - indent.size()) + ";";
  }
  return names;
}

// A user with no row in table must stay out of the listing: the whole table is compared, so an
// extra line fails.
struct Case {
  std::string title, when, filter;
  std::vector<TestUser> users;
  std::vector<Expected> table;  // in user-file order
};

// GoogleTest finds this by argument-dependent lookup and shows the title for a failing parameter
// in place of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.title;
}

class ScanCases : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

TEST_P(ScanCases, TableBulletinAndMessages) {
  const Case& c = GetParam();
  ConfiguredBoard board(c.filter);
  board.board.WriteUsers(c.users);
  auto result = board.Run(c.when);
  ASSERT_EQ(result.status, 0) << result.err;

  std::string table, names, printed;
  // Raised before use, so the first birthday message is #42. Rows not marked Y take no number: the
  // ten Y rows of the first case run from #42 to #51.
  int number = 41;
  for (const Expected& e : c.table) {
    table += TableLine(e);
    if (e.mark != "Y") continue;
    names += TrimEnd(e.name) + ";";
    printed += "Writing Msg #" + std::to_string(++number) + " To " + TrimEnd(e.name) + "\n";
  }
  const std::string listed = ListedTable(ReadBytes(board.listing / "GTMSGS" / "00001.MES"));
  EXPECT_EQ(listed, table);
  // These literals spell out two rows without TableLine, so an error in its padding sums cannot
  // hide on both sides.
  for (const Expected& e : c.table) {
    // Blanks typed before the NUL padding, written out byte for byte: "Oslo"
    // and 28 blanks put the age in column 68; "SMITH" and its two blanks
    // take 7 of the name's 33 columns.
    if (e.city == "Oslo  ") {
      EXPECT_NE(listed.find("\r\n  OLA NORDMANN" + std::string(21, ' ') + "Oslo" +
                            std::string(28, ' ') + "26  20  Y\r\n"),
                std::string::npos);
    }
    if (e.name == "SMITH  ") {
      EXPECT_NE(listed.find("\r\n  SMITH" + std::string(26, ' ') + "Perth" + std::string(29, ' ') +
                            "26  20  Y\r\n"),
                std::string::npos);
    }
  }
  EXPECT_EQ(BulletinNames(ReadBytes(board.bulletins / "BIRTHDAY")), names);
  std::size_t first = result.out.find("Writing Msg #42");
  std::size_t listing = result.out.find("Writing Msg #8 To Sam Sysop");
  ASSERT_NE(listing, std::string::npos) << result.out;
  // From message 42 up to the listing's own line, nothing but the expected lines may be printed.
  // When nobody is marked Y there is no #42, and a length of 0 gives the empty text to compare.
  EXPECT_EQ(result.out.substr(first == std::string::npos ? listing : first,
                              first == std::string::npos ? 0 : listing - first),
            printed);
}

const std::string kRecent = "19960305";  // ten days before 15 March 1996

// 15 September 1995 lies 182 days before 15 March 1996 and counts as active; 14 September lies 183
// days before and does not. A level matches inside the filter's text, so "3" passes through "30"
// while "40" and an empty level fail. An age of 6 is expected as "60" and 106 as "10". The city
// loses its comma and digits, and "2000" leaves nothing, hence "Not Available". A birthday on 29
// February is listed on that day but not on 28 February 1997.
INSTANTIATE_TEST_SUITE_P(
    Run, ScanCases,
    ::testing::Values(Case{"LevelsActivityAgesAndCities",
                           "1996-03-15 10:30:00",
                           "10 20 30",
                           {{"ANN ADAMS", kRecent, "Perth", "20", "19700101"},
                            {"JANE CITIZEN", kRecent, "Hobart", "20", "19700315"},
                            {"ACTIVE 182 DAYS", "19950915", "Perth", "20", "19700315"},
                            {"ACTIVE 183 DAYS", "19950914", "Perth", "20", "19700315"},
                            {"LEVEL THREE", kRecent, "Perth", "3", "19700315"},
                            {"LEVEL EMPTY", kRecent, "Perth", "", "19700315"},
                            {"LEVEL FORTY", kRecent, "Perth", "40", "19700315"},
                            {"AGE SIX", kRecent, "Perth", "20", "19900315"},
                            {"BORN 1890", kRecent, "Perth", "20", "18900315"},
                            {"BORN 0000", kRecent, "Perth", "20", "00000315"},
                            {"SYD NEY", kRecent, "Sydney, NSW 2000", "20", "19700315"},
                            {"POST CODE", kRecent, "2000", "20", "19700315"},
                            {"LEAP LING", kRecent, "Perth", "20", "19720229"},
                            {"OLA NORDMANN", kRecent, "Oslo  ", "20", "19700315"},
                            {"  SMITH  ", kRecent, "Perth", "20", "19700315"}},
                           {{"JANE CITIZEN", "Hobart", "26", "20", "Y"},
                            {"ACTIVE 182 DAYS", "Perth", "26", "20", "Y"},
                            {"ACTIVE 183 DAYS", "Perth", "26", "20", "N"},
                            {"LEVEL THREE", "Perth", "26", "3", "Y"},
                            {"LEVEL EMPTY", "Perth", "26", "", "N"},
                            {"LEVEL FORTY", "Perth", "26", "40", "N"},
                            {"AGE SIX", "Perth", "60", "20", "Y"},
                            {"BORN 1890", "Perth", "10", "20", "Y"},
                            {"BORN 0000", "Perth", "N/A", "20", "Y"},
                            {"SYD NEY", "Sydney NSW ", "26", "20", "Y"},
                            {"POST CODE", "Not Available", "26", "20", "Y"},
                            {"OLA NORDMANN", "Oslo  ", "26", "20", "Y"},
                            {"SMITH  ", "Perth", "26", "20", "Y"}}},
                      Case{"AllInCapitalsIsTheKeyword",
                           "1996-03-15 10:30:00",
                           "ALL",
                           {{"NO LEVEL", kRecent, "Perth", "", "19700315"}},
                           {{"NO LEVEL", "Perth", "26", "", "Y"}}},
                      Case{"AllInSmallLettersIsAPattern",
                           "1996-03-15 10:30:00",
                           "all",
                           {{"NO LEVEL", kRecent, "Perth", "", "19700315"},
                            {"LEVEL L", kRecent, "Perth", "l", "19700315"}},
                           {{"NO LEVEL", "Perth", "26", "", "N"},
                            {"LEVEL L", "Perth", "26", "l", "Y"}}},
                      Case{"YearZeroIn2000",
                           "2000-03-15 10:30:00",
                           "ALL",
                           {{"BORN 0000", "20000305", "Perth", "20", "00000315"}},
                           {{"BORN 0000", "Perth", "2E", "20", "Y"}}},
                      Case{"YearZeroIn2001",
                           "2001-03-15 10:30:00",
                           "ALL",
                           {{"BORN 0000", "20010305", "Perth", "20", "00000315"}},
                           {{"BORN 0000", "Perth", "2.", "20", "Y"}}},
                      Case{"TwentyNinthOfFebruaryInALeapYear",
                           "1996-02-29 10:30:00",
                           "ALL",
                           {{"LEAP LING", "19960220", "Perth", "20", "19720229"}},
                           {{"LEAP LING", "Perth", "24", "20", "Y"}}},
                      Case{"TwentyNinthOfFebruaryOtherwise",
                           "1997-02-28 10:30:00",
                           "ALL",
                           {{"LEAP LING", "19970220", "Perth", "20", "19720229"}},
                           {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.title; });

}  // namespace
