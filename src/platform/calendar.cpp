/*
 * Converts between calendar days and a running day number, and works out month lengths and
 * weekdays. AddDays goes through the number and back, so DayNumber and DayOfNumber must stay exact
 * inverses, with the same 719468 shift.
 */
#include "platform/calendar.h"

namespace platform {

namespace {

// The day of a day number (the proleptic Gregorian calendar, counted in eras
// of 400 years from 1 March).
CalendarDay DayOfNumber(long number) {
  number += 719468;
  // Division rounds toward zero, so a number below zero is shifted first to round down: -1 falls
  // in era -1, as its day 146096.
  const long era = (number >= 0 ? number : number - 146096) / 146097;
  const long dayOfEra = number - era * 146097;
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long month = (5 * dayOfYear + 2) / 153;
  CalendarDay day;
  day.day = static_cast<int>(dayOfYear - (153 * month + 2) / 5 + 1);
  day.month = static_cast<int>(month < 10 ? month + 3 : month - 9);
  day.year = static_cast<int>(yearOfEra + era * 400 + (day.month <= 2 ? 1 : 0));
  return day;
}

}  // namespace

long DayNumber(const CalendarDay& day) {
  const long year = day.month <= 2 ? day.year - 1 : day.year;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yearOfEra = year - era * 400;
  // March counts as month 0, which puts the leap day last in the year: 1 January 1970 is in month
  // 10 of 1969, day 306 from 1 March, and comes out as number 0.
  const long month = day.month > 2 ? day.month - 3 : day.month + 9;
  const long dayOfYear = (153 * month + 2) / 5 + day.day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool IsRealDay(const CalendarDay& day) {
  // A month outside 1-12 has 0 days, so no day passes for it.
  return day.day >= 1 && day.day <= DaysInMonth(day.year, day.month);
}

int WeekdayOf(const CalendarDay& day) {
  // Sakamoto's rule.
  static constexpr int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const int year = day.month < 3 ? day.year - 1 : day.year;
  return (year + year / 4 - year / 100 + year / 400 + kMonthOffset[day.month - 1] + day.day) % 7;
}

CalendarDay AddDays(const CalendarDay& day, int days) {
  return DayOfNumber(DayNumber(day) + days);
}

}  // namespace platform
