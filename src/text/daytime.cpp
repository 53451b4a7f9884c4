// Dates in words and day counts, on the toolkit's date arithmetic.
#include "text/daytime.h"

#include <cmath>

#include "text/number.h"
#include "text/trim.h"
#include "toolkit/toolkit.h"

namespace candela {

namespace {

// Names in fixed 9-character slots, padded with blanks.
const std::string kDayNames = "Sunday   Monday   Tuesday  WednesdayThursday Friday   Saturday ";
const std::string kMonthNames =
    "January  February March    April    May      June     "
    "July     August   SeptemberOctober  November December ";

std::string Slot(const std::string& table, int index) {
  return Trim(table.substr(static_cast<std::size_t>(index) * 9, 9));
}

const char* OrdinalSuffix(int day) {
  switch (day) {
    case 1:
    case 21:
    case 31:
      return "st";
    case 2:
    case 22:
      return "nd";
    case 3:
    case 23:
      return "rd";
    default:
      return "th";
  }
}

// A date part read as a number and rounded to a whole 16-bit value (a half to
// the even one); values beyond the 16-bit range are held at its ends.
int DatePart(std::string_view text) {
  double value = std::nearbyint(ReadNumber(text));
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<int>(value);
}

// Characters a-b (from 1) of text, or the part of them that exists.
std::string_view Characters(std::string_view text, std::size_t a, std::size_t b) {
  if (a > text.size()) return {};
  return text.substr(a - 1, b - a + 1);
}

}  // namespace

std::string LongDate(int day, int month, int year) {
  // The result of the last call that reached a date, for years out of range.
  static std::string previous;
  if (year < 100) year += 1900;
  if (year < 1980 || year >= 2100) return previous;
  int weekday = toolkit::DayOfWeek(day, month, year);
  if (weekday < 0 || weekday > 6) {
    previous.clear();
    return previous;
  }
  previous = Slot(kDayNames, weekday) + ", " + std::to_string(day) + OrdinalSuffix(day) + " " +
             Slot(kMonthNames, month - 1) + " " + std::to_string(year);
  return previous;
}

std::int32_t DayNumberOf(std::string_view date) {
  int day = DatePart(Characters(date, 1, 2));
  int month = DatePart(Characters(date, 4, 5));
  int year = DatePart(date.size() > 4 ? date.substr(date.size() - 4) : date);
  return toolkit::JulianDay(day, month, year);
}

std::uint32_t DaysBetween(const std::string& first, const std::string& second) {
  return DaysBetween(DayNumberOf(first), DayNumberOf(second));
}

std::uint32_t DaysBetween(std::int32_t first, std::int32_t second) {
  return static_cast<std::uint32_t>(toolkit::DayDiff(first, second));
}

}  // namespace candela
