// The headers of the days a run posts for, read back once from the end of an
// area's control file: what a night posted already.
#include <algorithm>
#include <string_view>
#include <vector>

#include "messages/area_state.h"
#include "messages/base.h"
#include "platform/calendar.h"

namespace candela {

namespace {

// A header dated more than this many days before the days read back for
// ends the reading; it is read a block of records at a time.
constexpr long kDaysReadBack = 62;
constexpr std::int64_t kRecordsReadBack = 256;

}  // namespace

void ReadBackDays(OpenArea& area, const std::vector<Today>& days) {
  AreaState& s = *area.state;
  if (s.readBack || days.empty()) return;
  s.readBack = true;
  // The date fields of the days, as a header holds them.
  std::vector<std::string> dates;
  long earliest = platform::DayNumber(days.front().date);
  for (const Today& day : days) {
    earliest = std::min(earliest, platform::DayNumber(day.date));
    dates.push_back(HeaderKey("", "", "", day.messageDate).substr(kDateFieldInKey));
  }
  const platform::CalendarDay near = days.front().date;
  // The records as they stand, or as a repair will leave them.
  const std::int64_t length = s.repairedView ? s.viewOffset : s.controlLength;
  std::int64_t end = length / kHeaderRecordSize;
  std::string block;
  while (end > 0) {
    const std::int64_t from = std::max<std::int64_t>(0, end - kRecordsReadBack);
    block = files::ReadBytesAt(s.control, from * kHeaderRecordSize,
                               static_cast<std::size_t>((end - from) * kHeaderRecordSize));
    block.resize(static_cast<std::size_t>((end - from) * kHeaderRecordSize), '\0');
    for (std::int64_t r = end - from - 1; r >= 0; --r) {
      const std::string_view record = std::string_view(block).substr(
          static_cast<std::size_t>(r) * kHeaderRecordSize, kHeaderRecordSize);
      const std::string_view key = HeaderKeyOf(record);
      const std::string_view date = key.substr(kDateFieldInKey);
      if (std::find(dates.begin(), dates.end(), date) != dates.end()) {
        s.standing[std::string(key)].push_back(HeaderNumber(record));
        continue;
      }
      platform::CalendarDay day;
      if (HeaderDay(record, near, day) && platform::DayNumber(day) < earliest - kDaysReadBack)
        return;
    }
    end = from;
  }
}

int TakePostedBefore(OpenArea& area, const std::string& key) {
  auto found = area.state->standing.find(key);
  if (found == area.state->standing.end() || found->second.empty()) return 0;
  // The first posted first.
  const int number = found->second.back();
  found->second.pop_back();
  return number;
}

}  // namespace candela
