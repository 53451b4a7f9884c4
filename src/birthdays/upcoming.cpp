// The coming birthdays, worked out from the records of the birthday scan.
#include "birthdays/upcoming.h"

#include <string_view>

#include "text/daytime.h"
#include "text/mixed.h"
#include "text/trim.h"

namespace candela {

namespace {

constexpr int kActivityDaysAllowed = 182;
// The years whose days have a date in words.
constexpr int kFirstNamedYear = 1980, kLastNamedYear = 2099;

bool LeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0);
}

std::string TwoDigits(int n) {
  return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// DD/MM/YYYY from YYYYMMDD, taken at the same positions whatever the length,
// as today's activity test takes it.
std::string ActivityText(const std::string& date) {
  auto piece = [&date](std::size_t from, std::size_t n) {
    return from > date.size() ? std::string() : date.substr(from, n);
  };
  std::size_t size = date.size();
  return piece(size < 2 ? 0 : size - 2, 2) + "/" + piece(4, 2) + "/" + piece(0, 4);
}

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::vector<ComingDay> ComingDays(int year, int month, int day, int count) {
  std::vector<ComingDay> days;
  if (month < 1 || month > 12) return days;
  for (int i = 0; i < count; ++i) {
    if (++day > DaysInMonth(month, year)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
    days.push_back(
        {year, month, day, TwoDigits(day) + "-" + TwoDigits(month) + "-" + std::to_string(year)});
  }
  return days;
}

UpcomingScan StartUpcomingScan(int year, int month, int day, int count, const std::string& filter) {
  UpcomingScan scan;
  scan.filter = filter;
  if (count < 1) return scan;
  scan.days = ComingDays(year, month, day, count > kMostComingDays ? kMostComingDays : count);
  for (std::size_t i = 0; i < scan.days.size(); ++i) {
    const ComingDay& coming = scan.days[i];
    // A day that cannot be written in words is not listed.
    if (coming.year < kFirstNamedYear || coming.year > kLastNamedYear) continue;
    // Within a window shorter than a year each month and day is one day.
    scan.offsetOfMonthDay[static_cast<std::size_t>(coming.month * 100 + coming.day)] =
        static_cast<std::uint8_t>(i + 1);
  }
  return scan;
}

int ComingOffset(const UpcomingScan& scan, const std::string& birthDate) {
  // Today's test compares the last four characters, trimmed, with the day's
  // four digits: so they must be those four digits.
  if (birthDate.size() < 4) return 0;
  std::string_view last(birthDate.data() + birthDate.size() - 4, 4);
  for (char c : last) {
    if (!Digit(c)) return 0;
  }
  int month = (last[0] - '0') * 10 + (last[1] - '0');
  int day = (last[2] - '0') * 10 + (last[3] - '0');
  if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
  return scan.offsetOfMonthDay[static_cast<std::size_t>(month * 100 + day)];
}

bool GreetedOn(const UserRecord& record, const std::string& filter, const ComingDay& day) {
  bool levelMatch = filter == "ALL" || FindPattern(1, filter, Trim(record.accessLevel)) > 0;
  return levelMatch &&
         DaysBetween(ActivityText(record.activityDate), day.activityText) <= kActivityDaysAllowed;
}

void NoteComingBirthday(UpcomingScan& scan, const char* bytes, const std::string& birthDate) {
  int offset = ComingOffset(scan, birthDate);
  if (offset == 0) return;
  DecodeUserRecord(bytes, scan.record);
  if (!GreetedOn(scan.record, scan.filter, scan.days[static_cast<std::size_t>(offset - 1)])) {
    return;
  }
  scan.found.push_back({offset, Trim(scan.record.name)});
}

}  // namespace candela
