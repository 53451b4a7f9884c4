// The calendar against the standard library's proleptic Gregorian one, and
// its weekday against the toolkit's, for every day a run can be for.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/calendar.h"
#include "toolkit/toolkit.h"

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Month and day convert to unsigned and not straight to int, hence the double casts.
platform::CalendarDay DayOf(const year_month_day& ymd) {
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

TEST(Calendar, EveryDayFrom1980To2099) {
  const sys_days first =
      year_month_day{std::chrono::year{1980}, std::chrono::January, std::chrono::day{1}};
  const sys_days last =
      year_month_day{std::chrono::year{2099}, std::chrono::December, std::chrono::day{31}};
  // The loop stops at ten bad days, so a rule that is wrong throughout does not print a message
  // for each of some 43,800 days.
  int failures = 0;
  for (sys_days d = first; d <= last && failures < 10; d += days{1}) {
    const platform::CalendarDay day = DayOf(year_month_day{d});
    const int weekday = platform::WeekdayOf(day);
    // Sunday is 0 in c_encoding, so both weekday functions must count from Sunday = 0 to agree
    // with it.
    const bool agree =
        platform::IsRealDay(day) &&
        weekday == static_cast<int>(std::chrono::weekday{d}.c_encoding()) &&
        weekday == toolkit::DayOfWeek(day.day, day.month, day.year) &&
        platform::DaysInMonth(day.year, day.month) ==
            static_cast<int>(static_cast<unsigned>(year_month_day{
                std::chrono::year{day.year} / std::chrono::month{static_cast<unsigned>(day.month)} /
                std::chrono::last}
                                                       .day())) &&
        platform::IsLeapYear(day.year) == std::chrono::year{day.year}.is_leap();
    const platform::CalendarDay next = platform::AddDays(day, 1);
    // Going back 400 days crosses at least one year end and tests borrowing over many months. The
    // first day, 1 January 1980, must give 27 November 1978, so days before 1980 have to come out
    // right too; the last day's successor is 1 January 2100.
    const platform::CalendarDay back = platform::AddDays(day, -400);
    const platform::CalendarDay wantNext = DayOf(year_month_day{d + days{1}});
    const platform::CalendarDay wantBack = DayOf(year_month_day{d - days{400}});
    if (!agree || next.year != wantNext.year || next.month != wantNext.month ||
        next.day != wantNext.day || back.year != wantBack.year || back.month != wantBack.month ||
        back.day != wantBack.day) {
      ++failures;
      ADD_FAILURE() << day.day << "/" << day.month << "/" << day.year;
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(Calendar, DaysThatAreNoDays) {
  // 2100 divides by 100 but not by 400, so it has no 29 February, while 2000 below has one. Day 0
  // and months 0 and 13 test the ends of the ranges.
  for (const platform::CalendarDay day : {platform::CalendarDay{1997, 2, 29},
                                          {1996, 4, 31},
                                          {1996, 1, 0},
                                          {1996, 13, 1},
                                          {1996, 0, 1},
                                          {2100, 2, 29}})
    EXPECT_FALSE(platform::IsRealDay(day)) << day.day << "/" << day.month << "/" << day.year;
  EXPECT_TRUE(platform::IsRealDay({2000, 2, 29}));
  // A month outside 1 to 12 gives a length of 0 rather than an error.
  EXPECT_EQ(platform::DaysInMonth(1996, 13), 0);
}

}  // namespace
