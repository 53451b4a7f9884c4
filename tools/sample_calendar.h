// Day arithmetic on the civil calendar for the sample board maker: dates a
// number of days before or after today, and their weekdays.
#pragma once

#include <cstdint>

namespace sample {

struct Date {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
};

// Days since 1 January 1970.
inline std::int64_t DayNumber(const Date& date) {
  std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yearOfEra = y - era * 400;
  std::int64_t m = date.month;
  std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
  std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

inline Date DateOfDay(std::int64_t number) {
  number += 719468;
  std::int64_t era = (number >= 0 ? number : number - 146096) / 146097;
  std::int64_t dayOfEra = number - era * 146097;
  std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  std::int64_t mp = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return Date{year, month, day};
}

inline Date AddDays(const Date& date, int days) {
  return DateOfDay(DayNumber(date) + days);
}

// 0 = Sunday ... 6 = Saturday; 1 January 1970 was a Thursday.
inline int Weekday(const Date& date) {
  std::int64_t n = DayNumber(date);
  return static_cast<int>(((n % 7) + 7 + 4) % 7);
}

inline bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace sample
