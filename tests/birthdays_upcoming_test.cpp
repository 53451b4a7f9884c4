// The coming birthdays: the calendar of the days ahead, which birth dates fall
// on them, who would be greeted on the day, and what the scan notes.
#include <gtest/gtest.h>

#include "birthdays/greeting_rule.h"
#include "birthdays/scan.h"
#include "birthdays/upcoming.h"
#include "board_fixture.h"

namespace {

using candela::ComingBirthday;
using candela::ComingDay;
using testing_support::TestUser;

std::string Dates(const std::vector<ComingDay>& days) {
  std::string text;
  for (const ComingDay& day : days) text += day.activityText + " ";
  return text;
}

TEST(Upcoming, ComingDaysFollowTheCalendar) {
  struct Case {
    int year, month, day, count;
    std::string dates;
  } cases[] = {
      {1996, 3, 15, 3, "16-03-1996 17-03-1996 18-03-1996 "},
      {1996, 2, 27, 4, "28-02-1996 29-02-1996 01-03-1996 02-03-1996 "},  // a leap year
      {1997, 2, 27, 3, "28-02-1997 01-03-1997 02-03-1997 "},
      {1900, 2, 28, 1, "01-03-1900 "},  // a century is no leap year
      {2000, 2, 28, 1, "29-02-2000 "},  // unless it divides by 400
      {1996, 4, 29, 2, "30-04-1996 01-05-1996 "},
      {1996, 12, 30, 3, "31-12-1996 01-01-1997 02-01-1997 "},
  };
  for (const Case& c : cases) {
    std::vector<ComingDay> days = candela::ComingDays(c.year, c.month, c.day, c.count);
    EXPECT_EQ(Dates(days), c.dates);
  }
  // The longest window: a whole month on.
  std::vector<ComingDay> month = candela::ComingDays(1996, 1, 1, 31);
  ASSERT_EQ(month.size(), 31u);
  EXPECT_EQ(month.front().activityText, "02-01-1996");
  EXPECT_EQ(month.back().activityText, "01-02-1996");
  EXPECT_EQ(month.back().day, 1);
  EXPECT_EQ(month.back().month, 2);
  EXPECT_EQ(month.back().year, 1996);
}

TEST(Upcoming, BirthDatesFallOnTheirComingDay) {
  struct Case {
    std::string birthDate;
    int offset1996, offset1997;  // today 26 February of that year, seven days ahead
  } cases[] = {
      {"19700227", 1, 1},   {"19720229", 3, 0},  // only a leap year has the day
      {"19700301", 4, 3},   {"19700304", 7, 6},
      {"19700305", 0, 7},   {"19700226", 0, 0},  // today is not a coming day
      {"0227", 1, 1},                            // only the last four characters count
      {"227", 0, 0},        {"197002 7", 0, 0},
      {"1970-02-27", 0, 0}, {"", 0, 0},
  };
  candela::UpcomingScan leap = candela::StartUpcomingScan(1996, 2, 26, 7, "ALL");
  candela::UpcomingScan common = candela::StartUpcomingScan(1997, 2, 26, 7, "ALL");
  for (const Case& c : cases) {
    EXPECT_EQ(candela::ComingOffset(leap, c.birthDate), c.offset1996) << c.birthDate;
    EXPECT_EQ(candela::ComingOffset(common, c.birthDate), c.offset1997) << c.birthDate;
  }
}

TEST(Upcoming, WindowCrossesTheYearButEndsWith2099) {
  candela::UpcomingScan newYear = candela::StartUpcomingScan(1996, 12, 29, 5, "ALL");
  EXPECT_EQ(candela::ComingOffset(newYear, "19701231"), 2);
  EXPECT_EQ(candela::ComingOffset(newYear, "19700103"), 5);
  candela::UpcomingScan last = candela::StartUpcomingScan(2099, 12, 30, 5, "ALL");
  EXPECT_EQ(candela::ComingOffset(last, "19701231"), 1);
  EXPECT_EQ(candela::ComingOffset(last, "19700101"), 0);  // 2100 has no date in words
}

// The rule for a coming day is today's rule on that day: the scan's own
// decision, made on the day itself, is the reference.
TEST(Upcoming, GreetedOnADayAsTheScanWouldGreetOnIt) {
  struct Case {
    std::string activity, level, filter;
    bool greeted;
  } cases[] = {
      {"19950922", "20", "10 20 30", true},   // 182 days before 22 March 1996
      {"19950921", "20", "10 20 30", false},  // 183 days
      {"19960919", "20", "10 20 30", true},   // 181 days after it counts the same
      {"19960305", "3", "10 20 30", true},    // 3 is found inside 30
      {"19960305", "", "10 20 30", false},    // an empty level is never found
      {"19960305", "40", "10 20 30", false},
      {"19960305", "", "ALL", true},
      {"19960305", "", "all", false},
      {"19960305", "l", "all", true},
      {"", "20", "ALL", false},
      {"1996031", "20", "ALL", true},  // read at the same places: 31/03/1996
  };
  // Today is 15 March 1996; the day is a week ahead.
  candela::UpcomingScan scan = candela::StartUpcomingScan(1996, 3, 15, 7, "unused");
  const ComingDay& day = scan.days.back();
  ASSERT_EQ(day.activityText, "22-03-1996");
  candela::ScanDay onTheDay = candela::ScanDayOf(candela::TodayOf({1996, 3, 22}), "");
  for (const Case& c : cases) {
    candela::UserRecord record{"JANE", "JANE", c.activity, "Perth", c.level, "19700322"};
    onTheDay.filter = c.filter;
    EXPECT_EQ(candela::GreetedOn(record, c.filter, day.activityText), c.greeted)
        << c.activity << c.level;
    EXPECT_EQ(candela::ExamineRecord(record, onTheDay).greeted, c.greeted) << c.activity << c.level;
  }
}

// Active 170 days before today: greeted today, but 177 days have passed by
// the birthday a week ahead and 191 by the one in three weeks.
TEST(Upcoming, ActivityCountsFromTheComingDay) {
  candela::UpcomingScan scan = candela::StartUpcomingScan(1996, 3, 15, 21, "ALL");
  candela::UserRecord record{"JANE", "JANE", "19950927", "", "20", ""};
  EXPECT_TRUE(candela::GreetedOn(record, "ALL", scan.days[6].activityText));
  EXPECT_FALSE(candela::GreetedOn(record, "ALL", scan.days[20].activityText));
}

TEST(Upcoming, NotesOnlyGreetedUsersOfTheWindowInFileOrder) {
  candela::UpcomingScan scan = candela::StartUpcomingScan(1996, 3, 15, 7, "10 20 30");
  std::vector<TestUser> users = {
      {"  ANN ADAMS  ", "19960305", "Perth", "20", "19700320"},
      {"TODAY TINA", "19960305", "Perth", "20", "19700315"},  // today: not a coming day
      {"LATE LARRY", "19960305", "Perth", "20", "19700323"},  // eight days ahead
      {"IDLE IRIS", "19950101", "Perth", "20", "19700316"},   // inactive
      {"LOW LEVEL", "19960305", "Perth", "40", "19700316"},   // outside the filter
      {"BOB BROWN", "19960305", "Perth", "10", "19700316"},   // tomorrow
      {"CAT COLE", "19960305", "Perth", "10", "19700320"},
  };
  candela::UserRecord record;
  for (const TestUser& user : users) {
    std::string bytes = testing_support::UserRecordBytes(user);
    candela::DecodeBirthDate(bytes.data(), record);
    candela::NoteComingBirthday(scan, bytes.data(), record.birthDate);
  }
  ASSERT_EQ(scan.found.size(), 3u);
  EXPECT_EQ(scan.found[0].offset, 5);
  EXPECT_EQ(scan.found[0].name, "ANN ADAMS");
  EXPECT_EQ(scan.found[1].offset, 1);
  EXPECT_EQ(scan.found[1].name, "BOB BROWN");
  EXPECT_EQ(scan.found[2].offset, 5);
  EXPECT_EQ(scan.found[2].name, "CAT COLE");
}

// The scan's one pass notes the coming days and leaves today's work as it was.
TEST(Upcoming, TheScanNotesTheComingDaysBesideTodays) {
  std::vector<TestUser> users = {
      {"JANE CITIZEN", "19960305", "Hobart", "20", "19700315"},
      {"BOB BROWN", "19960305", "Perth", "20", "19700316"},
      {"ANN ADAMS", "19960305", "Perth", "20", "19700101"},
  };
  std::string report, table;
  for (bool withUpcoming : {false, true}) {
    testing_support::PinMoment(1996, 3, 15, 10, 30);
    testing_support::TestBoard board;
    board.WriteUsers(users);
    candela::UpcomingScan scan = candela::StartUpcomingScan(1996, 3, 15, 3, "ALL");
    candela::ScanPlaces places{board.host.string(), board.program.string()};
    candela::ScanOutput output;
    if (withUpcoming) output.upcoming = &scan;
    candela::ScanBirthdays(places, candela::TodayOf({1996, 3, 15}), "ALL", output);
    if (!withUpcoming) {
      report = testing_support::ReadBytes(board.program / "candela.rpt");
      table = testing_support::ReadBytes(board.program / "msg2sys.lst");
      EXPECT_TRUE(scan.found.empty());
      continue;
    }
    EXPECT_EQ(testing_support::ReadBytes(board.program / "candela.rpt"), report);
    EXPECT_EQ(testing_support::ReadBytes(board.program / "msg2sys.lst"), table);
    ASSERT_EQ(scan.found.size(), 1u);
    EXPECT_EQ(scan.found[0].name, "BOB BROWN");
    EXPECT_EQ(scan.found[0].offset, 1);
  }
  EXPECT_EQ(report, "JANE CITIZEN\r\n");
}

}  // namespace
