// The birthday scan on small user files: who has a birthday, who is greeted,
// and what the listing report, the birthday table and the screen show.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "birthdays/greeting_rule.h"
#include "birthdays/scan.h"
#include "board_fixture.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "run/candela.h"
#include "test_support.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TestBoard;
using testing_support::TestUser;

struct ScanRun {
  TestBoard board;
  candela::Today today;
  candela::ScanOutput output;

  ScanRun(int year, int month, int day) {
    testing_support::PinMoment(year, month, day, 10, 30);
    today = candela::TodayOf({year, month, day});
  }

  void Scan(const std::vector<TestUser>& users, const std::string& filter) {
    board.WriteUsers(users);
    candela::ScanBirthdays(Places(), today, filter, output);
  }
  candela::ScanPlaces Places() const { return {board.host.string(), board.program.string()}; }
  std::string Report() { return ReadBytes(board.program / "candela.rpt"); }
  std::string Table() { return ReadBytes(board.program / "msg2sys.lst"); }
};

std::string TableLine(const std::string& name, const std::string& city, const std::string& age,
                      const std::string& level, const std::string& mark) {
  return "  " + name + std::string(33 - name.size(), ' ') + city +
         std::string(34 - city.size(), ' ') + age + "  " + level + "  " + mark + "\r\n";
}

TEST(Scan, ThreeUsersOneGreeted) {
  ScanRun run(1996, 3, 15);
  run.Scan({{"ANN ADAMS", "19960305", "Perth", "20", "19700101"},
            {"JANE CITIZEN", "19960305", "Hobart", "20", "19700315"},
            {"BOB BROWN", "19960305", "Perth", "20", "19700316"}},
           "10 20 30");
  EXPECT_EQ(run.Report(), "JANE CITIZEN\r\n");
  EXPECT_EQ(run.Table(), TableLine("JANE CITIZEN", "Hobart", "26", "20", "Y"));
  EXPECT_EQ(run.output.reportLines, std::vector<std::string>{"JANE CITIZEN"});
  EXPECT_EQ(run.output.tableLines.size(), 1u);
  EXPECT_EQ(platform::TheScreen().colour, 0x0F);
}

TEST(Scan, WhoIsGreeted) {
  struct Case {
    std::string activity, level, filter;
    bool greeted;
  } cases[] = {
      {"19950915", "20", "10 20 30", true},   // 182 days ago
      {"19950914", "20", "10 20 30", false},  // 183 days ago
      {"19960325", "20", "10 20 30", true},   // ten days ahead counts the same
      {"19960305", "3", "10 20 30", true},    // 3 is found inside 30
      {"19960305", "", "10 20 30", false},    // an empty level is never found
      {"19960305", "40", "10 20 30", false}, {"19960305", "", "ALL", true},
      {"19960305", "", "all", false},  // only ALL in capitals is the keyword
      {"19960305", "l", "all", true},        {"", "20", "ALL", false},  // no activity date at all
  };
  for (const Case& c : cases) {
    ScanRun run(1996, 3, 15);
    run.Scan({{"JANE CITIZEN", c.activity, "Hobart", c.level, "19700315"}}, c.filter);
    SCOPED_TRACE(c.activity + " level '" + c.level + "' filter '" + c.filter + "'");
    EXPECT_EQ(run.Table(),
              TableLine("JANE CITIZEN", "Hobart", "26", c.level, c.greeted ? "Y" : "N"));
    EXPECT_EQ(run.Report(), c.greeted ? "JANE CITIZEN\r\n" : "");
  }
}

TEST(Scan, EveryRecordIsTestedForTheRunsDay) {
  // The run starts on 31 December 1995 and reaches the record after
  // midnight: it is still tested for 31 December 1995, on which the user was
  // active, so the user is greeted.
  ScanRun run(1995, 12, 31);
  testing_support::PinMoment(1996, 1, 1, 0, 5);
  run.Scan({{"NEW YEAR", "19951231", "Perth", "20", "19701231"}}, "ALL");
  EXPECT_EQ(run.Table(), TableLine("NEW YEAR", "Perth", "25", "20", "Y"));
  EXPECT_EQ(run.Report(), "NEW YEAR\r\n");
}

TEST(Scan, TwentyNinthOfFebruary) {
  struct Case {
    int year, month, day;
    bool birthday;
  } cases[] = {{1996, 2, 29, true}, {1997, 2, 28, false}, {1997, 3, 1, false}};
  for (const Case& c : cases) {
    ScanRun run(c.year, c.month, c.day);
    run.Scan({{"LEAP LING", "", "Perth", "20", "19720229"}}, "ALL");
    EXPECT_EQ(!run.Table().empty(), c.birthday) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(Scan, AgeTexts) {
  struct Case {
    std::string today, birth, age;
  } cases[] = {
      {"19960315", "19700315", "26"},
      {"19960315", "19900315", "60"},
      {"19960315", "18900315", "10"},
      {"19960315", "00000315", "N/A"},
      {"20010315", "00000315", "2."},
      {"20000315", "00000315", "2E"},
      // 20260101 is not a single-precision number: it rounds to 20260100, so
      // the difference is 9999999, where double precision would give 1E+07.
      {"20260101", "10260101", "99"},
  };
  for (const Case& c : cases) EXPECT_EQ(candela::AgeText(c.today, c.birth), c.age) << c.birth;
  // Across the years, and dates after today: the single-precision difference
  // as "%.7G" writes it, its first two characters.
  for (const char* today : {"19960315", "20261223", "00000101"}) {
    for (long birth = 0; birth < 30000000; birth += 98765) {
      const std::string birthText = std::to_string(birth);
      char text[32];
      std::snprintf(text, sizeof text, "%.7G",
                    static_cast<double>(static_cast<float>(std::atof(today)) -
                                        static_cast<float>(std::atof(birthText.c_str()))));
      std::string expected = std::string(text).substr(0, 2);
      if (expected.back() == ' ') expected.pop_back();
      if (std::string(text).rfind("1.99", 0) == 0) expected = "N/A";
      EXPECT_EQ(candela::AgeText(today, birthText), expected) << today << " " << birthText;
    }
  }
}

TEST(Scan, CityTexts) {
  ScanRun run(1996, 3, 15);
  run.Scan({{"SYD NEY", "19960305", "Sydney, NSW 2000", "20", "19700315"},
            {"POST CODE", "19960305", "2000", "20", "19700315"},
            {"BLANKS", "19960305", "  ", "20", "19700315"},
            {"OLA NORDMANN", "19960305", "Oslo  ", "20", "19700315"},
            {"  SMITH  ", "19960305", "Perth", "20", "19700315"}},
           "ALL");
  // "Sydney NSW " keeps its trailing blank for the padding: 34 - 11 blanks.
  // So do the two blanks typed after "Oslo" before the field's NUL padding:
  // "Oslo" and 28 blanks, the age in column 68. "SMITH" and its two blanks
  // take 7 of the name's 33 columns.
  EXPECT_EQ(run.Table(),
            "  SYD NEY" + std::string(26, ' ') + "Sydney NSW" + std::string(23, ' ') +
                "26  20  Y\r\n" + TableLine("POST CODE", "Not Available", "26", "20", "Y") +
                TableLine("BLANKS", "Not Available", "26", "20", "Y") + "  OLA NORDMANN" +
                std::string(21, ' ') + "Oslo" + std::string(28, ' ') + "26  20  Y\r\n" + "  SMITH" +
                std::string(26, ' ') + "Perth" + std::string(29, ' ') + "26  20  Y\r\n");
  const std::string oslo = run.Table().substr(run.Table().find("  OLA"));
  EXPECT_EQ(oslo.substr(67, 2), "26");  // column 68
}

// The digits, commas and periods taken out of a city can leave blanks at
// either end: the table shows the city trimmed, padded for its length before.
TEST(Scan, CityTextsWithBlanksLeftByWhatIsTakenOut) {
  const struct {
    std::string city, shown;
    std::size_t counted;
  } cases[] = {
      {"2000 Perth", "Perth", 6},
      {"Perth 6000", "Perth", 6},
      {"1 Perth, 6", "Perth", 7},
      {"a1b.c", "abc", 3},
      {std::string("Pe\0rth\0", 7), "Perth", 5},
      {" 1. ", "Not Available", 13},
      {"", "Not Available", 13},
  };
  const candela::ScanDay day = candela::ScanDayOf(candela::TodayOf({1996, 3, 15}), "ALL");
  for (const auto& c : cases) {
    const candela::UserRecord record{"JANE", "JANE", "19960305", c.city, "20", "19700315"};
    EXPECT_EQ(candela::ExamineRecord(record, day).tableLine + "\r\n",
              "  JANE" + std::string(29, ' ') + c.shown + std::string(34 - c.counted, ' ') +
                  "26  20  Y\r\n")
        << testing::PrintToString(c.city);
  }
}

// The scan works out the day's filter and day number once; on any activity
// date, level, filter and day the rule decides as it does from the texts.
TEST(Scan, TheDayWorkedOutGreetsAsTheDaysTexts) {
  const std::string activities[] = {"19960305", "19950922", "19950921",  "",         "1",
                                    "12",       "1996031",  "199603155", " 1996031", "1996 3 5",
                                    "abcdefgh", "-1996031", "00000000",  "99999999", "1996.3.5",
                                    "19960229", "19950229", "19960100",  "19961332", "20991231",
                                    "0000031/", "1996031:", "+1996031"};
  const std::string levels[] = {"20", "", " 3 ", "40", "l", "2?"};
  const std::string filters[] = {"ALL", "all", "10 20 30", "", "#0", "?"};
  const std::string days[] = {"22-03-1996", "15-03-1996", "", "1-3-96", "31-12-2099", "xx-yy-zzzz"};
  for (const std::string& dayText : days) {
    for (const std::string& filter : filters) {
      const candela::GreetingDay day = candela::GreetingDayOf(filter, dayText);
      for (const std::string& level : levels) {
        for (const std::string& activity : activities) {
          const candela::UserRecord record{"JANE", "JANE", activity, "Perth", level, "19700322"};
          EXPECT_EQ(candela::GreetedOn(record, day), candela::GreetedOn(record, filter, dayText))
              << activity << "|" << level << "|" << filter << "|" << dayText;
        }
      }
    }
  }
}

TEST(Scan, ProgressLineShowsThePreviousRecord) {
  ScanRun run(1996, 3, 15);
  std::vector<TestUser> users;
  for (const char* name :
       {"USER TWO", "USER THREE", "USER FOUR", "USER FIVE", "USER SIX", "USER SEVEN"})
    users.push_back({name, "19960305", "Perth", "20", "19700101"});
  run.Scan(users, "ALL");
  // The last pass reads record 7 and shows record 6 under its own number; the
  // name's NUL padding stays in the cells, where it shows as blanks.
  EXPECT_EQ(platform::RowText(13).substr(18, 43),
            "  6.  USER SIX" + std::string(23, '\0') + std::string(6, ' '));
  EXPECT_EQ(platform::ReadAttr(13, 21), 0x78);
}

// Headless, where the records that are surely no birthday go by a block at a
// time, the scan finds the same users as with the screen shown, also at the
// edges of the blocks read and in the last record.
TEST(Scan, HeadlessFindsTheSameBirthdaysAtTheEdgesOfTheBlocks) {
  std::vector<TestUser> users;
  std::string expected;
  for (int record = 2; record <= 600; ++record) {
    const bool birthday = record <= 3 || (record >= 255 && record <= 260) ||
                          (record >= 511 && record <= 516) || record == 600;
    const std::string name = "USER " + std::to_string(record);
    users.push_back({name, "19960305", "Perth", "20", birthday ? "19700315" : "19700316"});
    if (birthday) expected += name + "\r\n";
  }
  auto report = [&users](platform::ConsoleMode mode) {
    ScanRun run(1996, 3, 15);
    platform::TheControls().mode = mode;
    run.Scan(users, "ALL");
    return run.Report();
  };
  EXPECT_EQ(report(platform::ConsoleMode::kMemory), expected);
  // In a child: headless lines go to its standard output, not the test's.
  EXPECT_EQ(testing_support::TextFromChild([&report] {
              std::freopen("/dev/null", "w", stdout);
              return report(platform::ConsoleMode::kHeadless);
            }),
            expected);
}

TEST(Scan, FewerThanTwoRecordsGiveEmptyFiles) {
  ScanRun run(1996, 3, 15);
  testing_support::WriteBytes(run.board.host / "_user.ctl", std::string(1023, 'x'));
  candela::ScanBirthdays(run.Places(), run.today, "ALL", run.output);
  EXPECT_EQ(run.Report(), "");
  EXPECT_EQ(run.Table(), "");
  EXPECT_EQ(platform::RowText(13).substr(18, 43), std::string(43, ' '));
}

// A dry run keeps the lines and writes no file.
TEST(Scan, ADryRunWritesNothing) {
  ScanRun run(1996, 3, 15);
  run.output.dryRun = true;
  run.Scan({{"JANE CITIZEN", "19960305", "Hobart", "20", "19700315"}}, "ALL");
  EXPECT_EQ(run.output.reportLines, std::vector<std::string>{"JANE CITIZEN"});
  EXPECT_EQ(testing_support::FileNames(run.board.program), std::set<std::string>{});
}

TEST(Scan, ControlBytesNeverReachTheScratchFiles) {
  ScanRun run(1996, 3, 15);
  run.Scan({{"EVIL\x1a\x18SOM1\r\nX", "19960305", "Bad\x1b[2Jtown", "20", "19700315"}}, "ALL");
  EXPECT_EQ(run.Report(), "EVIL??SOM1??X\r\n");
  EXPECT_EQ(run.Table(), TableLine("EVIL??SOM1??X", "Bad?[Jtown", "26", "20", "Y"));
  // Kept as they came: each writer of them cleans them.
  EXPECT_EQ(run.output.reportLines, std::vector<std::string>{"EVIL\x1a\x18SOM1\r\nX"});
}

}  // namespace
