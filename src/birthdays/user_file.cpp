// The host's user file, read in blocks of 512-byte records and never written.
#include "birthdays/user_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/calendar.h"

namespace candela {

namespace {

// Field places within a record (0-based offsets) and widths.
constexpr int kNameOffset = 1, kNameWidth = 31;
constexpr int kActivityOffset = 47, kActivityWidth = 9;
constexpr int kCityOffset = 104, kCityWidth = 31;
constexpr int kAccessOffset = 177, kAccessWidth = 4;
constexpr int kBirthOffset = kBirthDateOffset, kBirthWidth = kBirthDateWidth;

// A record of NUL bytes: what a missing file reads as.
constexpr char kNuls[kUserRecordSize] = {};

// The field's bytes without the blanks at either end.
void TrimBlanks(const char*& begin, const char*& end) {
  while (begin < end && *begin == ' ') ++begin;
  while (end > begin && end[-1] == ' ') --end;
}

// Each field is put into the record's string of the last record, which keeps
// its room, so decoding makes no allocation once the strings have grown.
void AssignRawFieldText(std::string& out, const char* field, int width) {
  const char* begin = field;
  const char* end = field + width;
  TrimBlanks(begin, end);
  out.assign(begin, end);
}

// What the toolkit's StripChars does with the NUL alone as its set. Most
// fields are text padded with NULs to the end, which is decided with two
// library calls; a NUL inside the text moves the bytes after it down.
void AssignFieldText(std::string& out, const char* field, int width) {
  const char* begin = field;
  const char* end = field + width;
  TrimBlanks(begin, end);
  const std::size_t size = static_cast<std::size_t>(end - begin);
  const char* nul = static_cast<const char*>(std::memchr(begin, '\0', size));
  const char* textEnd = nul != nullptr ? nul : end;
  const std::size_t padding = static_cast<std::size_t>(end - textEnd);
  if (padding <= sizeof kNuls && std::memcmp(textEnd, kNuls, padding) == 0) {
    out.assign(begin, textEnd);
    return;
  }
  out.assign(begin, end);
  char* text = out.data();
  std::size_t n = 0;
  for (std::size_t i = 0; i < size; ++i) {
    text[n] = text[i];
    n += text[i] != '\0';
  }
  out.resize(n);
}

// Reads record n and the records after it, up to a block's worth and no
// further than the whole records counted at open (at least record n itself).
void ReadBlock(UserFile& users, std::int64_t n) {
  if (!users.block) users.block = std::make_unique_for_overwrite<UserFileBlock>();
  std::int64_t records =
      std::clamp<std::int64_t>(UserRecordCount(users) - n + 1, 1, kUserRecordsPerRead);
  std::size_t size = static_cast<std::size_t>(records) * kUserRecordSize;
  std::size_t got = files::ReadAt(users.file, (n - 1) * kUserRecordSize, users.block->bytes, size);
  // A file that the host shortened during the scan: the bytes that are gone
  // read as NUL, which gives empty fields and so no birthday.
  std::memset(users.block->bytes + got, 0, size - got);
  users.first = n;
  users.held = records;
}

}  // namespace

void OpenUserFile(UserFile& users, const std::string& hostDir) {
  users.missing = false;
  users.length = 0;
  users.first = users.held = 0;
  // Read only and without locks, so the host may keep the file open and write
  // to it meanwhile.
  try {
    users.file = files::OpenFile(hostDir + "\\_user.ctl", files::OpenMode::kRead);
  } catch (const files::FatalError& error) {
    // A missing file is not made in the host's directory: there is nobody to
    // examine. A missing directory or any other failure stays fatal.
    if (error.words != "File not found") throw;
    users.missing = true;
    return;
  }
  users.length = users.file.lengthAtOpen;
}

std::int64_t UserRecordCount(const UserFile& users) {
  return users.length / kUserRecordSize;
}

const char* UserRecordBytesRead(UserFile& users, std::int64_t n) {
  if (users.missing || n < 1) return kNuls;
  if (n < users.first || n >= users.first + users.held) ReadBlock(users, n);
  return users.block->bytes + (n - users.first) * kUserRecordSize;
}

void ReadUserRecord(UserFile& users, std::int64_t n, UserRecord& record) {
  DecodeUserRecord(UserRecordBytes(users, n), record);
}

void CloseUserFile(UserFile& users) {
  files::CloseFile(users.file);
  users.length = 0;
  users.first = users.held = 0;
}

std::string RawFieldText(const char* field, int width) {
  std::string text;
  AssignRawFieldText(text, field, width);
  return text;
}

std::string FieldText(const char* field, int width) {
  std::string text;
  AssignFieldText(text, field, width);
  return text;
}

void DecodeUserRecord(const char* bytes, UserRecord& record) {
  AssignRawFieldText(record.rawName, bytes + kNameOffset, kNameWidth);
  DecodeUserFields(bytes, record);
}

void DecodeUserFields(const char* bytes, UserRecord& record) {
  AssignFieldText(record.name, bytes + kNameOffset, kNameWidth);
  AssignFieldText(record.activityDate, bytes + kActivityOffset, kActivityWidth);
  AssignFieldText(record.city, bytes + kCityOffset, kCityWidth);
  AssignFieldText(record.accessLevel, bytes + kAccessOffset, kAccessWidth);
  AssignFieldText(record.birthDate, bytes + kBirthOffset, kBirthWidth);
}

std::string EncodeUserRecord(const UserRecord& record) {
  std::string bytes(kUserRecordSize, '\0');
  auto put = [&bytes](int offset, int width, const std::string& text) {
    text.copy(bytes.data() + offset, std::min(text.size(), static_cast<std::size_t>(width)));
  };
  put(kNameOffset, kNameWidth, record.name);
  put(kActivityOffset, kActivityWidth, record.activityDate);
  put(kCityOffset, kCityWidth, record.city);
  put(kAccessOffset, kAccessWidth, record.accessLevel);
  put(kBirthOffset, kBirthWidth, record.birthDate);
  return bytes;
}

bool PlausibleBirthDate(const std::string& birthDate) {
  if (birthDate.size() != 8) return false;
  int value[3] = {0, 0, 0};  // year, month, day
  for (std::size_t i = 0; i < 8; ++i) {
    const char c = birthDate[i];
    if (c < '0' || c > '9') return false;
    int& part = value[i < 4 ? 0 : i < 6 ? 1 : 2];
    part = part * 10 + (c - '0');
  }
  return platform::IsRealDay(platform::CalendarDay{value[0], value[1], value[2]});
}

void DecodeBirthDate(const char* bytes, UserRecord& record) {
  AssignFieldText(record.birthDate, bytes + kBirthOffset, kBirthWidth);
}

std::string_view LastOfBirthDate(const char* bytes, char (&last)[4]) {
  // The field rule backwards: blanks trimmed at both ends, NULs left out.
  const char* begin = bytes + kBirthOffset;
  const char* end = begin + kBirthWidth;
  TrimBlanks(begin, end);
  std::size_t n = 0;
  while (end > begin && n < sizeof last) {
    const char c = *--end;
    if (c != '\0') last[sizeof last - ++n] = c;
  }
  return std::string_view(last + sizeof last - n, n);
}

void CopyRawName(const char* bytes, RawNameField& field) {
  static_assert(sizeof field.bytes == kNameWidth);
  std::memcpy(field.bytes, bytes + kNameOffset, kNameWidth);
}

void DecodeRawName(const RawNameField& field, std::string& name) {
  AssignRawFieldText(name, field.bytes, kNameWidth);
}

}  // namespace candela
