// Date arithmetic.
#include "platform/calendar.h"
#include "toolkit/toolkit.h"

namespace toolkit {

std::int32_t JulianDay(int day, int month, int year) {
  // The Gregorian day number of Fliegel and Van Flandern, in whole-number
  // arithmetic that truncates towards zero.
  std::int32_t d = day, m = month, y = year;
  std::int32_t a = (m - 14) / 12;
  return (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 -
         (3 * ((y + 4900 + a) / 100)) / 4 + d - 32075;
}

std::int32_t DayDiff(std::int32_t a, std::int32_t b) {
  return a > b ? a - b : b - a;
}

int DayOfWeek(int day, int month, int year) {
  if (year < 1900 || year > 2099 || !IsRealDay(platform::CalendarDay{year, month, day})) return 255;
  // Day number 0 mod 7 falls on a Monday.
  return static_cast<int>((JulianDay(day, month, year) + 1) % 7);
}

}  // namespace toolkit
