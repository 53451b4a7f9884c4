// The run's date values.
#include <gtest/gtest.h>

#include "run/candela.h"
#include "run/options.h"
#include "test_support.h"

namespace {

// The short date puts the day first and pads with zeros, so 5 March 1995 is "05/03/95", while the
// long date has a bare "5th". The 23rd is there for its "rd" ending.
TEST(RunSettings, DateValuesOfTheDay) {
  struct Case {
    int year, month, day;
    std::string shortDate, longDate, year2, year4;
  } cases[] = {{1995, 3, 5, "05/03/95", "Sunday, 5th March 1995", "95", "1995"},
               {2026, 3, 5, "05/03/26", "Thursday, 5th March 2026", "26", "2026"},
               {2026, 12, 23, "23/12/26", "Wednesday, 23rd December 2026", "26", "2026"}};
  for (const Case& c : cases) {
    candela::RunSettings settings;
    candela::SetDateValues(settings, {c.year, c.month, c.day});
    EXPECT_EQ(settings.today.todayShort, c.shortDate);
    EXPECT_EQ(settings.today.todayYear2, c.year2);
    EXPECT_EQ(settings.today.todayYear, c.year4);
    EXPECT_EQ(settings.today.todayLong, c.longDate);
  }
}

TEST(RunSettings, VersionAndStatusColour) {
  candela::RunSettings settings;
  candela::SetDateValues(settings, {2026, 3, 5});
  EXPECT_EQ(settings.versionText, std::string("\x31\x2E\x30\x34\xE1"));
  EXPECT_EQ(settings.statusAttr, 0x78);
}

// The day is read once: --date's, else the clock's.
TEST(RunSettings, TheRunsDay) {
  // The clock is pinned to the last second of a year, so the day expected first can only be the
  // pinned one.
  testing_support::PinMoment(2026, 12, 31, 23, 59, 59);
  candela::Options options;
  platform::CalendarDay day = candela::RunDay(options);
  // The three fields are packed into one number, 2026 * 10000 + 12 * 100 + 31 = 20261231, so one
  // comparison covers them all.
  EXPECT_EQ(day.year * 10000 + day.month * 100 + day.day, 20261231);
  options.date = candela::OptionDate{2025, 2, 28};
  day = candela::RunDay(options);
  EXPECT_EQ(day.year * 10000 + day.month * 100 + day.day, 20250228);
}

}  // namespace
