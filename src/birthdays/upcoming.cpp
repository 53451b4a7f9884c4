// The coming birthdays, worked out from the records of the birthday scan.
#include "birthdays/upcoming.h"

#include <string_view>

#include "birthdays/greeting_rule.h"
#include "platform/calendar.h"
#include "text/trim.h"
#include "toolkit/digits.h"

namespace candela {

namespace {

// The years whose days have a date in words.
constexpr int kFirstNamedYear = 1980, kLastNamedYear = 2099;

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::vector<ComingDay> ComingDays(int year, int month, int day, int count) {
  std::vector<ComingDay> days;
  if (month < 1 || month > 12) return days;
  for (int i = 0; i < count; ++i) {
    if (++day > platform::DaysInMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
    days.push_back(
        {year, month, day,
         toolkit::TwoDigits(day) + "-" + toolkit::TwoDigits(month) + "-" + std::to_string(year)});
  }
  return days;
}

UpcomingScan StartUpcomingScan(int year, int month, int day, int count, const std::string& filter,
                               const LeftOut* leftOut) {
  UpcomingScan scan;
  scan.filter = filter;
  scan.leftOut = leftOut;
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

void NoteComingBirthday(UpcomingScan& scan, const char* bytes, const std::string& birthDate) {
  int offset = ComingOffset(scan, birthDate);
  if (offset == 0) return;
  DecodeUserRecord(bytes, scan.record);
  if (!GreetedOn(scan.record, scan.filter,
                 scan.days[static_cast<std::size_t>(offset - 1)].activityText)) {
    return;
  }
  if (scan.leftOut != nullptr && IsLeftOut(*scan.leftOut, scan.record.name)) return;
  scan.found.push_back({offset, Trim(scan.record.name)});
}

}  // namespace candela
