// Who is greeted on a day by the greeting filter and recent activity: the
// rule that today's scan and the coming days share. candela.skip, applied
// beside it, leaves users out (birthdays/left_out.h).
#pragma once

#include <cstdint>
#include <string>

#include "birthdays/user_file.h"

namespace candela {

// The most days between the activity date and the day that still let a user be greeted.
inline constexpr int kActivityDaysAllowed = 182;

// DD/MM/YYYY from the activity date's YYYYMMDD, taken at the same positions
// whatever its length.
std::string ActivityText(const std::string& activityDate);

// The filter "ALL" (in capitals) greets every level; any other filter is a
// text in which the level, trimmed, must be found as a pattern.
bool LevelMatches(const std::string& filter, const std::string& accessLevel);

// Whether the user is greeted on the day given as DD-MM-YYYY.
bool GreetedOn(const UserRecord& record, const std::string& filter, const std::string& dayText);

// A day's filter and day number, worked out once for the many records a scan
// asks about.
struct GreetingDay {
  std::string filter;
  bool everyLevel = false;     // the filter is "ALL"
  std::int32_t dayNumber = 0;  // of the day given as DD-MM-YYYY
};

GreetingDay GreetingDayOf(const std::string& filter, const std::string& dayText);
// The same rule as above, on the values worked out.
bool GreetedOn(const UserRecord& record, const GreetingDay& day);

}  // namespace candela
