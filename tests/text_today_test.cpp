// The day a run works for, in each of its forms.
#include <gtest/gtest.h>

#include "text/today.h"

namespace {

TEST(Today, EveryFormOfTheDay) {
  struct Case {
    platform::CalendarDay day;
    // The short form puts the day first, the message date the month first with its leading zero as
    // a blank: 5 March 1995 is "05/03/95" and " 3-05-95".
    const char *shortText, *longText, *messageDate;
    // The code is the number itself held in a char, not a printable digit.
    char weekdayCode;  // 1 = Sunday
  } cases[] = {
      {{1995, 3, 5}, "05/03/95", "Sunday, 5th March 1995", " 3-05-95", 1},
      {{1996, 3, 5}, "05/03/96", "Tuesday, 5th March 1996", " 3-05-96", 3},
      {{1996, 12, 25}, "25/12/96", "Wednesday, 25th December 1996", "12-25-96", 4},
      {{2026, 1, 7}, "07/01/26", "Wednesday, 7th January 2026", " 1-07-26", 4},
      {{2026, 12, 20}, "20/12/26", "Sunday, 20th December 2026", "12-20-26", 1},
      {{2000, 2, 29}, "29/02/00", "Tuesday, 29th February 2000", " 2-29-00", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortText);
    const candela::Today today = candela::TodayOf(c.day);
    EXPECT_EQ(today.todayShort, c.shortText);
    EXPECT_EQ(today.todayLong, c.longText);
    EXPECT_EQ(today.messageDate, c.messageDate);
    EXPECT_EQ(today.weekdayCode, c.weekdayCode);
    // In DD/MM/YY the day is at offset 0 and the month at 3 and 4, so "05/03/95" must give "0503".
    EXPECT_EQ(today.todayDay + today.todayMonth,
              std::string(c.shortText, 2) + (c.shortText + 3)[0] + (c.shortText + 3)[1]);
    EXPECT_EQ(today.todayYear, std::to_string(c.day.year));
    // Offset 6 is where the two year digits begin.
    EXPECT_EQ(today.todayYear2, std::string(c.shortText + 6, 2));
  }
}

}  // namespace
