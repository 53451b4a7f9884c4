#include "messages/next_place.h"

#include <algorithm>
#include <cmath>

#include "messages/base.h"
#include "platform/time.h"
#include "text/number.h"

namespace candela {

namespace {

// A number of the address text ("NNN/NNN") as the 16-bit field takes it.
int AddressNumber(const std::string& part) {
  double value = std::nearbyint(ReadNumber(part));
  if (value < -32768 || value > 32767) return 0;
  return static_cast<int>(value);
}

// What TextTail finds in a text file of this length, read from the file.
FileTail AppendPlace(const platform::File& file, std::int64_t length) {
  std::int64_t from = std::max<std::int64_t>(0, length - kHeaderRecordSize);
  std::string last(static_cast<std::size_t>(length - from), '\0');
  last.resize(platform::ReadAt(file, from, last.data(), last.size()));
  std::size_t mark = last.find('\x1A');
  FileTail tail;
  tail.length = length;
  tail.offset = mark == std::string::npos ? length : from + static_cast<std::int64_t>(mark);
  if (mark != std::string::npos) tail.bytes = last.substr(mark);
  return tail;
}

}  // namespace

NextMessage NextMessageIn(OpenArea& open, const std::string& area) {
  const std::string controlPath = ControlFilePath(area);
  NextMessage next;
  try {
    // A text file still in its place shows that the text directory is there.
    if (!CheckTextFile(open) && !platform::IsDirectory(TextDirPath(area)))
      platform::ThrowFatal("Path not found", TextDirPath(area));
    const std::int64_t records = RecordCount(open.controlLength);
    if (records == 0) platform::ThrowFatal("Bad record number", controlPath);
    if (!open.lastNumberKnown) {
      std::string last(kHeaderRecordSize, '\0');
      platform::ReadAt(open.control, (records - 1) * kHeaderRecordSize, last.data(), last.size());
      open.lastNumber = DecodeHeaderRecord(last).number;
      open.lastNumberKnown = true;
    }
    next.number = open.lastNumber + 1;
    if (next.number < 1 || next.number > kLargestMessageNumber)
      platform::ThrowFatal("Overflow", controlPath);
    next.recordOffset = records * kHeaderRecordSize;
  } catch (...) {
    // Nothing was written; the lock goes at once.
    ReleaseArea(open);
    throw;
  }
  return next;
}

std::string NewHeaderRecord(int number, const std::string& recipient, const std::string& sender,
                            const std::string& subject, const std::string& dateText,
                            const std::string& addressText, char weekdayCode, char flag) {
  platform::DateTime now = platform::Now();
  HeaderRecord record;
  record.number = number;
  record.sender = sender;
  record.recipient = recipient;
  record.subject = subject;
  record.date = dateText;
  record.time = PostingTime(now.hour, now.minute);
  record.weekday = static_cast<unsigned char>(weekdayCode);
  if (!addressText.empty()) {
    record.netNumber = AddressNumber(addressText.substr(0, 3));
    record.nodeNumber = AddressNumber(
        addressText.substr(addressText.size() - std::min<std::size_t>(3, addressText.size())));
  }
  record.flag = static_cast<unsigned char>(flag);
  return EncodeHeaderRecord(record);
}

FileTail ControlTail(const OpenArea& open, std::int64_t offset) {
  if (offset < open.controlLength) return SaveTail(open.control, offset);
  FileTail tail;
  tail.length = tail.offset = open.controlLength;
  return tail;
}

FileTail TextTail(const OpenArea& open) {
  if (!open.textPlaceKnown) return AppendPlace(open.text, open.textLength);
  if (open.textAppendOffset < open.textLength) return SaveTail(open.text, open.textAppendOffset);
  FileTail tail;
  tail.length = tail.offset = open.textLength;
  return tail;
}

bool NextAppendPlace(const std::string& text, std::int64_t end, std::int64_t& offset) {
  if (text.size() < static_cast<std::size_t>(kHeaderRecordSize)) return false;
  std::size_t mark = text.find('\x1A', text.size() - kHeaderRecordSize);
  offset = mark == std::string::npos
               ? end
               : end - static_cast<std::int64_t>(text.size()) + static_cast<std::int64_t>(mark);
  return true;
}

}  // namespace candela
