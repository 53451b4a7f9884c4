// The civil calendar: the one leap-year rule, the lengths of the months, the
// weekday of a day and the days around it.
#pragma once

#include "platform/time.h"

namespace toolkit {

bool IsLeapYear(int year);
// The days of a month (1-12) of a year; 0 for a month outside 1-12.
int DaysInMonth(int year, int month);
// Whether year, month and day make a day of the calendar.
bool IsRealDay(const platform::CalendarDay& day);
// 0 = Sunday ... 6 = Saturday, for a real day of the Gregorian calendar.
int WeekdayOf(const platform::CalendarDay& day);
// The day so many days (negative: before) after a real day.
platform::CalendarDay AddDays(const platform::CalendarDay& day, int days);

}  // namespace toolkit
