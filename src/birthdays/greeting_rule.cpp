#include "birthdays/greeting_rule.h"

#include "text/daytime.h"
#include "text/mixed.h"
#include "text/trim.h"

namespace candela {

std::string ActivityText(const std::string& date) {
  auto piece = [&date](std::size_t from, std::size_t n) {
    return from > date.size() ? std::string() : date.substr(from, n);
  };
  const std::size_t size = date.size();
  return piece(size < 2 ? 0 : size - 2, 2) + "/" + piece(4, 2) + "/" + piece(0, 4);
}

bool LevelMatches(const std::string& filter, const std::string& accessLevel) {
  return filter == "ALL" || FindPattern(1, filter, Trim(accessLevel)) > 0;
}

bool GreetedOn(const UserRecord& record, const std::string& filter, const std::string& dayText) {
  return LevelMatches(filter, record.accessLevel) &&
         DaysBetween(ActivityText(record.activityDate), dayText) <= kActivityDaysAllowed;
}

}  // namespace candela
