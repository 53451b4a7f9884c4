// The day a run works for, in every form the run uses it: built once, at the
// start (from the clock or from --date), and never read again from the
// clock, so that a run that passes midnight stays one day.
#pragma once

#include <string>

#include "platform/time.h"

namespace candela {

struct Today {
  platform::CalendarDay date;
  int weekday = 0;         // 0 = Sunday ... 6 = Saturday
  std::string todayDay;    // two digits
  std::string todayMonth;  // two digits
  std::string todayYear2;  // the last two digits of the year
  std::string todayYear;   // four digits
  std::string todayShort;  // DD/MM/YY
  std::string todayLong;   // the date in words
  // The date of a message header: "MM-DD-YY", the month's leading zero a
  // blank; and its weekday code, 1 = Sunday ... 7 = Saturday.
  std::string messageDate;
  char weekdayCode = 1;
};

// A day from 1980-01-01 to 2099-12-31 in every form (beyond those years
// there are no words for it).
Today TodayOf(const platform::CalendarDay& date);

}  // namespace candela
