/*
 * Exercises the two date routines, LongDate for a date in words and DaysBetween for the distance
 * between two written dates. LongDate keeps its last result between calls and answers with it when
 * the year is out of range, so the order of calls matters in its tests. DaysBetween is checked on
 * texts alone, including texts that hold no date.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/daytime.h"

namespace candela {
namespace {

struct LongDateCase {
  int day, month, year;
  std::string expected;
};

TEST(LongDate, WritesDatesInWords) {
  // Years may have two digits, so 96 is 1996. The 11th, 12th and 13th take "th", while 21, 22, 23
  // and 31 follow their last digit.
  const LongDateCase cases[] = {
      {15, 3, 96, "Friday, 15th March 1996"},
      {1, 1, 96, "Monday, 1st January 1996"},
      {22, 6, 1999, "Tuesday, 22nd June 1999"},
      {13, 12, 1997, "Saturday, 13th December 1997"},
      {3, 9, 2003, "Wednesday, 3rd September 2003"},
      {11, 2, 1980, "Monday, 11th February 1980"},
      {12, 8, 2001, "Sunday, 12th August 2001"},
      {23, 10, 2024, "Wednesday, 23rd October 2024"},
      {21, 11, 2024, "Thursday, 21st November 2024"},
      {31, 12, 2099, "Thursday, 31st December 2099"},
      {29, 2, 2000, "Tuesday, 29th February 2000"},
      {1, 7, 1980, "Tuesday, 1st July 1980"},
      {2, 5, 2050, "Monday, 2nd May 2050"},
      {31, 4, 96, ""},    // 31 April is not a date
      {29, 2, 1997, ""},  // not a leap year
      {0, 1, 1996, ""},
      {1, 13, 1996, ""},
      {1, 0, 1996, ""},
  };
  for (const LongDateCase& c : cases) {
    EXPECT_EQ(LongDate(c.day, c.month, c.year), c.expected)
        << c.day << "/" << c.month << "/" << c.year;
  }
}

TEST(LongDate, YearOutOfRangeGivesThePreviousResult) {
  // This call sets the result that the next four must repeat, so a failure here ends the test.
  ASSERT_EQ(LongDate(15, 3, 96), "Friday, 15th March 1996");
  EXPECT_EQ(LongDate(1, 1, 1979), "Friday, 15th March 1996");
  EXPECT_EQ(LongDate(1, 1, 2100), "Friday, 15th March 1996");
  EXPECT_EQ(LongDate(1, 1, 0), "Friday, 15th March 1996");    // 0 is 1900
  EXPECT_EQ(LongDate(1, 1, 100), "Friday, 15th March 1996");  // 100 is not a two-digit year
  ASSERT_EQ(LongDate(1, 1, 2099), "Thursday, 1st January 2099");
  // The year decides first: 30 February of an out-of-range year repeats the old result instead of
  // answering empty.
  EXPECT_EQ(LongDate(30, 2, 5000), "Thursday, 1st January 2099");
  // A date that is not valid answers empty, and that is kept too.
  ASSERT_EQ(LongDate(31, 4, 96), "");
  EXPECT_EQ(LongDate(1, 1, 0), "");
  EXPECT_EQ(LongDate(1, 1, 2100), "");
}

struct DaysCase {
  std::string first, second;
  std::uint32_t expected;
};

TEST(DaysBetween, CountsDaysEitherWay) {
  // Separators may differ between the two texts, and swapping the dates gives the same unsigned
  // count. February tells the leap years apart: from the 28th to 1 March is 2 days in 2000 but 1
  // in 1900.
  const DaysCase cases[] = {
      {"15/03/1996", "15-03-1996", 0},   {"01/01/1996", "01-01-1997", 366},
      {"01-01-1997", "01/01/1996", 366}, {"31/12/1995", "30-06-1996", 182},
      {"29/12/1995", "30-06-1996", 184}, {"28/02/2000", "01/03/2000", 2},
      {"28/02/1900", "01/03/1900", 1},   {" 1/ 3/1996", "01.03.1996", 0},  // leading blanks skipped
  };
  for (const DaysCase& c : cases) {
    EXPECT_EQ(DaysBetween(c.first, c.second), c.expected) << c.first << " " << c.second;
  }
}

TEST(DaysBetween, TextThatIsNoDateLiesFarFromEveryDate) {
  // Day 0, month 0, year 0 for an empty text: some 2000 years from 1996.
  EXPECT_GT(DaysBetween("", "01/01/1996"), 700000u);
  // Letters where digits belong read as no date, on either side of the call. The bound leaves room
  // below the roughly 729,000 days that 1996 years make.
  EXPECT_GT(DaysBetween("01/01/1996", "YYYYMMDD"), 700000u);
}

}  // namespace
}  // namespace candela
