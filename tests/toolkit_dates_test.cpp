/*
 * Checks the toolkit's day numbers, day differences and weekdays against the calendar in
 * std::chrono. One test walks day by day from March 1900 to the end of 2099, comparing distances
 * from the first day. The others feed DayOfWeek dates that do not exist or lie outside 1900 to
 * 2099, for which it must give 255.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <tuple>

#include "test_support.h"
#include "toolkit/toolkit.h"

namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// Every day of the toolkit's range against the standard library's proleptic
// Gregorian calendar: day numbers differ as the calendar's days do, and the
// weekdays agree.
TEST(ToolkitDates, AgreeWithTheGregorianCalendarFrom1900To2099) {
  const sys_days first = year_month_day{year{1900}, month{3}, day{1}};
  const sys_days last = year_month_day{year{2099}, month{12}, day{31}};
  // Distances are measured from this number, so the toolkit's day count may start anywhere.
  const std::int32_t firstNumber = toolkit::JulianDay(1, 3, 1900);
  int failures = 0;
  // Ten mismatches end the walk, so that one broken rule does not report tens of thousands of
  // days.
  for (sys_days d = first; d <= last && failures < 10; d += days{1}) {
    year_month_day ymd{d};
    int dd = static_cast<int>(static_cast<unsigned>(ymd.day()));
    int mm = static_cast<int>(static_cast<unsigned>(ymd.month()));
    int yy = static_cast<int>(ymd.year());
    std::int32_t expectedDiff = static_cast<std::int32_t>((d - first).count());
    std::int32_t number = toolkit::JulianDay(dd, mm, yy);
    // c_encoding counts from 0 for Sunday, the numbering DayOfWeek must share.
    int expectedWeekday = static_cast<int>(std::chrono::weekday{d}.c_encoding());
    int weekday = toolkit::DayOfWeek(dd, mm, yy);
    if (number - firstNumber != expectedDiff || weekday != expectedWeekday) {
      ++failures;
      ADD_FAILURE() << dd << "/" << mm << "/" << yy << ": day number " << number - firstNumber
                    << " from 1/3/1900, want " << expectedDiff << "; weekday " << weekday
                    << ", want " << expectedWeekday;
    }
    // With the later day first the difference is positive.
    EXPECT_EQ(toolkit::DayDiff(number, firstNumber), expectedDiff);
  }
  EXPECT_EQ(failures, 0);
}

TEST(ToolkitDates, DayOfWeekRejectsDaysThatAreNoDates) {
  for (int y = 1900; y <= 2099; ++y) {
    for (int m = 1; m <= 12; ++m) {
      // The library finds each month's length, leap years included: February has 28 days in 1900
      // and 29 in 2000, so length + 1 is the first day that does not exist.
      year_month_day lastOfMonth{year{y} / month{static_cast<unsigned>(m)} / std::chrono::last};
      int length = static_cast<int>(static_cast<unsigned>(lastOfMonth.day()));
      ASSERT_EQ(toolkit::DayOfWeek(length + 1, m, y), 255) << length + 1 << "/" << m << "/" << y;
      ASSERT_EQ(toolkit::DayOfWeek(0, m, y), 255) << "0/" << m << "/" << y;
    }
  }
  EXPECT_EQ(toolkit::DayOfWeek(1, 13, 1996), 255);
  EXPECT_EQ(toolkit::DayOfWeek(1, 0, 1996), 255);
  EXPECT_EQ(toolkit::DayOfWeek(1, 1, 1899), 255);
  EXPECT_EQ(toolkit::DayOfWeek(1, 1, 2100), 255);
}

TEST(DayOfWeek, InvalidDatesGive255) {
  // 5 March 2026 and 29 February 1996 are both Thursdays, hence 4.
  EXPECT_EQ(toolkit::DayOfWeek(5, 3, 2026), 4);
  EXPECT_EQ(toolkit::DayOfWeek(29, 2, 1996), 4);
  // The first row names std::tuple because the bare braces after it give the compiler no type to
  // deduce.
  for (auto [d, m, y] : {std::tuple{29, 2, 1997},
                         {31, 4, 1996},
                         {0, 1, 1996},
                         {1, 13, 1996},
                         {1, 0, 1996},
                         {1, 1, 2100},
                         {32, 1, 1996}})
    EXPECT_EQ(toolkit::DayOfWeek(d, m, y), 255) << d << "/" << m << "/" << y;
}

}  // namespace
