#include "messages/base.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/calendar.h"
#include "platform/cp437.h"

namespace candela {

namespace {

// Offsets of the header record's fields.
constexpr int kNumberAt = 1;
constexpr int kSenderAt = 3;
constexpr int kRecipientAt = 34;
constexpr int kSubjectAt = 65;
constexpr int kDateAt = 96;
constexpr int kDateWidth = 8;  // then a NUL
constexpr int kNetAt = 105;
constexpr int kTimeAt = 107;
constexpr int kTimeWidth = 5;  // then a NUL
constexpr int kWeekdayAt = 113;
constexpr int kNodeAt = 116;
constexpr int kFlagAt = 118;
// The bytes an outside text is cleaned over, from its field's start: the
// field's 31 and the one after it.
constexpr std::size_t kCleanedWidth = 32;
static_assert(kSubjectAt + kCleanedWidth <= kNetAt, "a key holds the byte after the subject");

// The text cut to width; the NULs already in the record pad it.
void PutText(char* record, int at, int width, std::string_view text) {
  text.copy(record + at, std::min<std::size_t>(text.size(), width));
}

// The bytes below 20h of a word of eight, each marked by its top bit:
// exact, as no byte's sum carries into the next.
std::uint64_t ControlBytes(std::uint64_t word) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kTop = 0x8080808080808080ull;
  constexpr std::uint64_t kToTop = 0x6060606060606060ull;  // 20h and up reach the top bit
  return ~(((word & kLow7) + kToTop) | word) & kTop;
}

// Top bits for the bytes of a text of size n at the start of the cleaned
// bytes: the word of eight from kCleanedWidth - n + k marks those of the
// word at k, whatever the byte order.
constexpr std::array<unsigned char, 2 * kCleanedWidth> kTextLanes = [] {
  std::array<unsigned char, 2 * kCleanedWidth> lanes{};
  for (std::size_t i = 0; i < kCleanedWidth; ++i) lanes[i] = 0x80;
  return lanes;
}();

// A text from outside (a name from the user file or the node list): a byte
// below 20h is written as "?", so that it can neither end the field early
// nor show as a control character to the host's readers.
void PutOutsideText(char* record, int at, std::string_view text) {
  char* field = record + at;
  const std::size_t size = text.copy(field, std::min<std::size_t>(text.size(), kHeaderTextWidth));
  // Eight bytes at a time, the last word reaching past the field by a byte
  // that keeps its value: every caller's buffer holds it.
  for (std::size_t k = 0; k < size; k += 8) {
    std::uint64_t word, inText;
    std::memcpy(&word, field + k, sizeof word);
    std::memcpy(&inText, kTextLanes.data() + kCleanedWidth - size + k, sizeof inText);
    const std::uint64_t marked = ControlBytes(word) & inText;
    if (marked == 0) continue;
    const std::uint64_t lanes = (marked >> 7) * 0xFF;
    word = (word & ~lanes) | (0x3F3F3F3F3F3F3F3Full & lanes);  // "?"
    std::memcpy(field + k, &word, sizeof word);
  }
}

void PutNumber(char* record, int at, int value) {
  auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  record[at] = static_cast<char>(bits & 0xFF);
  record[at + 1] = static_cast<char>(bits >> 8);
}

int GetNumber(std::string_view record, int at) {
  auto low = static_cast<unsigned char>(record[at]);
  auto high = static_cast<unsigned char>(record[at + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

std::string GetText(const std::string& record, int at, int width) {
  std::string field = record.substr(at, width);
  return field.substr(0, field.find('\0'));
}

}  // namespace

std::string EncodeHeaderRecord(const HeaderRecord& record) {
  std::string bytes;
  AppendHeaderRecord(bytes, HeaderFields{record.number, record.sender, record.recipient,
                                         record.subject, record.date, record.netNumber, record.time,
                                         record.weekday, record.nodeNumber, record.flag});
  return bytes;
}

void AppendHeaderRecord(std::string& bytes, const HeaderFields& fields) {
  const std::size_t from = bytes.size();
  bytes.resize(from + kHeaderRecordSize, '\0');
  char* record = bytes.data() + from;
  PutNumber(record, kNumberAt, fields.number);
  PutOutsideText(record, kSenderAt, fields.sender);
  PutOutsideText(record, kRecipientAt, fields.recipient);
  PutOutsideText(record, kSubjectAt, fields.subject);
  PutText(record, kDateAt, kDateWidth, fields.date);
  PutNumber(record, kNetAt, fields.netNumber);
  PutText(record, kTimeAt, kTimeWidth, fields.time);
  record[kWeekdayAt] = static_cast<char>(fields.weekday);
  PutNumber(record, kNodeAt, fields.nodeNumber);
  record[kFlagAt] = static_cast<char>(fields.flag);
}

HeaderRecord DecodeHeaderRecord(const std::string& bytes) {
  std::string record = bytes.substr(0, kHeaderRecordSize);
  record.resize(kHeaderRecordSize, '\0');
  HeaderRecord decoded;
  decoded.number = GetNumber(record, kNumberAt);
  decoded.sender = GetText(record, kSenderAt, kHeaderTextWidth);
  decoded.recipient = GetText(record, kRecipientAt, kHeaderTextWidth);
  decoded.subject = GetText(record, kSubjectAt, kHeaderTextWidth);
  decoded.date = GetText(record, kDateAt, kDateWidth);
  decoded.netNumber = GetNumber(record, kNetAt);
  decoded.time = GetText(record, kTimeAt, kTimeWidth);
  decoded.weekday = static_cast<unsigned char>(record[kWeekdayAt]);
  decoded.nodeNumber = GetNumber(record, kNodeAt);
  decoded.flag = static_cast<unsigned char>(record[kFlagAt]);
  return decoded;
}

std::string HeaderKey(const std::string& sender, const std::string& recipient,
                      const std::string& subject, const std::string& date) {
  // The fields from the sender's on, as EncodeHeaderRecord lays them.
  std::string key(kNetAt - kSenderAt, '\0');
  PutOutsideText(key.data(), kSenderAt - kSenderAt, sender);
  PutOutsideText(key.data(), kRecipientAt - kSenderAt, recipient);
  PutOutsideText(key.data(), kSubjectAt - kSenderAt, subject);
  PutText(key.data(), kDateAt - kSenderAt, kDateWidth, date);
  return key;
}

std::string_view HeaderKeyOf(std::string_view record) {
  return record.substr(kSenderAt, kNetAt - kSenderAt);
}

int HeaderNumber(std::string_view record) {
  return GetNumber(record, kNumberAt);
}

bool HeaderDay(std::string_view record, const platform::CalendarDay& near,
               platform::CalendarDay& day) {
  const std::string_view date = record.substr(kDateAt, kDateWidth);
  auto digit = [&date](std::size_t at) { return date[at] >= '0' && date[at] <= '9'; };
  if (date.size() != kDateWidth || date[2] != '-' || date[5] != '-' ||
      !(digit(0) || date[0] == ' ') || !digit(1) || !digit(3) || !digit(4) || !digit(6) ||
      !digit(7))
    return false;
  auto number = [&date](std::size_t at) {
    return (date[at] == ' ' ? 0 : date[at] - '0') * 10 + (date[at + 1] - '0');
  };
  const int twoDigits = number(6);
  // Of the years that end in those two digits, the nearest.
  int year = near.year - ((near.year % 100 - twoDigits + 100) % 100);
  if (near.year - year > 50) year += 100;
  day = platform::CalendarDay{year, number(0), number(3)};
  return platform::IsRealDay(day);
}

std::string PostingTime(int hour, int minute) {
  const int shownHour = hour == 0 ? 24 : hour;
  std::string text;
  if (shownHour >= 0 && shownHour <= 99 && minute >= 0 && minute <= 99) {
    // What "%02d:%02d" writes, without the formatter: every header has one.
    text = {static_cast<char>('0' + shownHour / 10), static_cast<char>('0' + shownHour % 10), ':',
            static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10)};
  } else {
    char written[32];
    std::snprintf(written, sizeof written, "%02d:%02d", shownHour, minute);
    text = written;
  }
  if (text[0] == '0') text[0] = ' ';
  return text;
}

std::int64_t RecordCount(std::int64_t length) {
  std::int64_t whole = length / kHeaderRecordSize;
  std::int64_t rest = length % kHeaderRecordSize;
  const int half = kHeaderRecordSize / 2;
  if (rest > half || (rest == half && whole % 2 == 1)) ++whole;
  return whole;
}

int TextFileNumber(int messageNumber) {
  return (messageNumber + 9) / 10;
}

std::string TextFileName(int messageNumber) {
  const int fileNumber = TextFileNumber(messageNumber);
  if (fileNumber >= 0 && fileNumber <= 99999) {
    // What "%05d.MES" writes, without the formatter: every post names one.
    std::string name = "00000.MES";
    for (int at = 4, rest = fileNumber; rest > 0; --at, rest /= 10) {
      name[at] = static_cast<char>('0' + rest % 10);
    }
    return name;
  }
  char name[16];
  std::snprintf(name, sizeof name, "%05d.MES", fileNumber);
  return name;
}

int MessageSlot(int messageNumber) {
  return (messageNumber - 1) % 10;
}

std::string OpeningLine(int messageNumber) {
  return std::string("\x18SOM") + static_cast<char>('0' + MessageSlot(messageNumber));
}

std::string ControlFilePath(const std::string& area) {
  return area + "\\MESSAGE.CTL";
}

std::string TextDirPath(const std::string& area) {
  return area + "\\GTMSGS";
}

std::string TextFilePath(const std::string& area, const std::string& textFileName) {
  return TextDirPath(area) + "\\" + textFileName;
}

std::int64_t AppendOffset(std::string_view lastBytes, std::int64_t length) {
  if (lastBytes.size() > static_cast<std::size_t>(kHeaderRecordSize))
    lastBytes.remove_prefix(lastBytes.size() - kHeaderRecordSize);
  // The padding that ends the file, and in it the first mark.
  const std::size_t text = lastBytes.find_last_not_of(std::string_view("\x1A\0", 2));
  const std::size_t mark = lastBytes.find('\x1A', text == std::string_view::npos ? 0 : text + 1);
  if (mark == std::string_view::npos) return length;
  return length - static_cast<std::int64_t>(lastBytes.size() - mark);
}

int NumberAfter(std::string_view lastRecords) {
  const std::size_t count = lastRecords.size() / kHeaderRecordSize;
  if (count == 0) return 0;
  const std::string_view last =
      lastRecords.substr((count - 1) * kHeaderRecordSize, kHeaderRecordSize);
  if (last.find_first_not_of('\0') == std::string_view::npos || HeaderNumber(last) < 1) return 0;
  int highest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    highest = std::max(highest, HeaderNumber(lastRecords.substr(i * kHeaderRecordSize)));
  }
  return highest + 1;
}

}  // namespace candela
