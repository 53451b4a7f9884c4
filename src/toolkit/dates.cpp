// Date arithmetic and the DOS date service.
#include "platform/time.h"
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
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1) return 255;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int length = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day > length) return 255;
  // Day number 0 mod 7 falls on a Monday.
  return static_cast<int>((JulianDay(day, month, year) + 1) % 7);
}

void DosCall(int interrupt, const Registers& in, Registers& out) {
  out = in;
  if (interrupt != 0x21) return;
  if ((in.ax >> 8) == 0x2A) {
    platform::DateTime now = platform::Now();
    out.ax = static_cast<std::uint16_t>((in.ax & 0xFF00) | (now.weekday & 0xFF));
    out.cx = static_cast<std::uint16_t>(now.year);
    out.dx = static_cast<std::uint16_t>((now.month << 8) | now.day);
  }
}

}  // namespace toolkit
