/*
 * Fills the forms of one date from the same CalendarDay, the short and message dates being put
 * together from the two-digit parts set first.
 */
#include "text/today.h"

#include "platform/calendar.h"
#include "text/daytime.h"
#include "toolkit/digits.h"

namespace candela {

Today TodayOf(const platform::CalendarDay& date) {
  Today today;
  today.date = date;
  today.weekday = platform::WeekdayOf(date);
  today.todayDay = toolkit::TwoDigits(date.day);
  today.todayMonth = toolkit::TwoDigits(date.month);
  today.todayYear2 = toolkit::TwoDigits(date.year % 100);
  today.todayYear = std::to_string(date.year);
  today.todayShort = today.todayDay + "/" + today.todayMonth + "/" + today.todayYear2;
  today.todayLong = LongDate(date.day, date.month, date.year);
  today.messageDate = today.todayMonth + "-" + today.todayDay + "-" + today.todayYear2;
  // Month 3 gives " 3-15-96"; month 12 stays as it is.
  if (today.messageDate[0] == '0') today.messageDate[0] = ' ';
  // A byte of value 1 to 7, not a digit character.
  today.weekdayCode = static_cast<char>(today.weekday + 1);
  return today;
}

}  // namespace candela
