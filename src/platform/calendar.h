// The civil calendar: the one leap-year rule, the lengths of the months, the
// weekday of a day and the days around it.
#pragma once

#include "platform/time.h"

namespace platform {

bool IsLeapYear(int year);
// The days of a month (1-12) of a year; 0 for a month outside 1-12.
int DaysInMonth(int year, int month);
// Whether year, month and day make a day of the calendar.
bool IsRealDay(const CalendarDay& day);
// 0 = Sunday ... 6 = Saturday, for a real day of the Gregorian calendar.
int WeekdayOf(const CalendarDay& day);
// The day so many days (negative: before) after a real day.
CalendarDay AddDays(const CalendarDay& day, int days);
// Days since 1 January 1970 (negative before it): the distance of two days.
long DayNumber(const CalendarDay& day);

}  // namespace platform
