// The coming birthdays: the users whose birthday falls on one of the next days
// and who would be greeted on it, noted during the birthday scan's one pass.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "birthdays/left_out.h"
#include "birthdays/user_file.h"

namespace candela {

// The most coming days a bulletin can cover.
constexpr int kMostComingDays = 31;

// One of the coming days, by real calendar arithmetic.
struct ComingDay {
  int year = 0, month = 0, day = 0;
  std::string activityText;  // DD-MM-YYYY, as the activity test takes a day
};

// A user listed for a coming day: only what the bulletin prints.
struct ComingBirthday {
  int offset = 0;    // days after today, 1 = tomorrow
  std::string name;  // trimmed of blanks
};

struct UpcomingScan {
  std::vector<ComingDay> days;       // days[i] is today + i + 1
  std::string filter;                // the greeting filter
  const LeftOut* leftOut = nullptr;  // the users never listed, or none
  // Coming day offset by month * 100 + day; 0 for a day outside the window.
  std::array<std::uint8_t, 1300> offsetOfMonthDay{};
  std::vector<ComingBirthday> found;  // in file order
  UserRecord record;                  // decoded only for a birthday in the window
};

// The count days after the given one (tomorrow first). The window ends
// with 2099: later days have no date in words.
std::vector<ComingDay> ComingDays(int year, int month, int day, int count);

// A scan of the count days after today (count from 1 to kMostComingDays).
UpcomingScan StartUpcomingScan(int year, int month, int day, int count, const std::string& filter,
                               const LeftOut* leftOut = nullptr);

// The offset of the coming day a decoded birth date falls on, by the same
// test as today's birthday (its last four characters are the day's MMDD);
// 0 when none does. A 29 February birthday counts only in a leap year,
// because only a leap year's window holds that day.
int ComingOffset(const UpcomingScan& scan, const std::string& birthDate);

// The scan's hook for each record, given its bytes and its decoded birth
// date: the full record is decoded only for a birthday in the window.
void NoteComingBirthday(UpcomingScan& scan, const char* bytes, const std::string& birthDate);

}  // namespace candela
