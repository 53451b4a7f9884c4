#include "birthdays/greeting_rule.h"

#include "text/daytime.h"
#include "text/mixed.h"
#include "text/trim.h"
#include "toolkit/toolkit.h"

namespace candela {

namespace {

// What ActivityText makes at most: two, two and four characters and two slashes.
constexpr std::size_t kActivityTextRoom = 10;

// ActivityText, written into room (kActivityTextRoom bytes) rather than made
// as a string.
std::string_view ActivityTextIn(std::string_view date, char* room) {
  std::size_t n = 0;
  auto piece = [&](std::size_t from, std::size_t count) {
    if (from > date.size()) return;
    for (char c : date.substr(from, count)) room[n++] = c;
  };
  const std::size_t size = date.size();
  piece(size < 2 ? 0 : size - 2, 2);
  room[n++] = '/';
  piece(4, 2);
  room[n++] = '/';
  piece(0, 4);
  return std::string_view(room, n);
}

// DayNumberOf(ActivityText(date)). The usual eight digits, YYYYMMDD, make
// DD/MM/YYYY, whose three parts read as these digits' values: worked out
// from them straight.
std::int32_t ActivityDayNumber(std::string_view date) {
  if (date.size() == 8) {
    int value[3] = {0, 0, 0};  // year, month, day
    bool digits = true;
    for (std::size_t i = 0; i < 8; ++i) {
      const unsigned digit = static_cast<unsigned char>(date[i]) - unsigned{'0'};
      digits &= digit <= 9;
      int& part = value[i < 4 ? 0 : i < 6 ? 1 : 2];
      part = part * 10 + static_cast<int>(digit);
    }
    if (digits) return toolkit::JulianDay(value[2], value[1], value[0]);
  }
  char room[kActivityTextRoom];
  return DayNumberOf(ActivityTextIn(date, room));
}

}  // namespace

std::string ActivityText(const std::string& date) {
  char room[kActivityTextRoom];
  return std::string(ActivityTextIn(date, room));
}

bool LevelMatches(const std::string& filter, const std::string& accessLevel) {
  return filter == "ALL" || FindPattern(1, filter, Trim(accessLevel)) > 0;
}

bool GreetedOn(const UserRecord& record, const std::string& filter, const std::string& dayText) {
  return LevelMatches(filter, record.accessLevel) &&
         DaysBetween(ActivityText(record.activityDate), dayText) <= kActivityDaysAllowed;
}

GreetingDay GreetingDayOf(const std::string& filter, const std::string& dayText) {
  return GreetingDay{filter, filter == "ALL", DayNumberOf(dayText)};
}

bool GreetedOn(const UserRecord& record, const GreetingDay& day) {
  if (!day.everyLevel && FindPattern(1, day.filter, TrimmedView(record.accessLevel)) == 0) {
    return false;
  }
  return DaysBetween(ActivityDayNumber(record.activityDate), day.dayNumber) <= kActivityDaysAllowed;
}

}  // namespace candela
