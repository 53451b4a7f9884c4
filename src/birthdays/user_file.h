// The host's user file: 512-byte records, read only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "files/file.h"

namespace candela {

constexpr int kUserRecordSize = 512;
// Where the birth date field stands in a record, and its width.
constexpr int kBirthDateOffset = 368, kBirthDateWidth = 9;
// The file is read this many records (128 KiB) at a time into one fixed
// buffer, so a scan makes few reads and its memory does not grow with the file.
constexpr int kUserRecordsPerRead = 256;

struct UserRecord {
  std::string name;
  std::string rawName;  // blanks trimmed, NUL bytes kept
  std::string activityDate;
  std::string city;
  std::string accessLevel;
  std::string birthDate;
};

// The buffer the records are read into. Page-aligned: the system copies
// into a buffer that is not even cache-line aligned several times slower.
struct UserFileBlock {
  alignas(4096) char bytes[std::size_t{kUserRecordsPerRead} * kUserRecordSize];
};

struct UserFile {
  files::File file;
  bool missing = false;  // no user file: no records
  std::int64_t length = 0;
  // Records first .. first + held - 1, as read by one read.
  std::unique_ptr<UserFileBlock> block;
  std::int64_t first = 0;
  std::int64_t held = 0;
};

// Opens hostDir + "\_user.ctl" read only, shared and unlocked, and takes its
// length; a missing file is not created and gives no records. A missing
// directory or any other failure is fatal.
void OpenUserFile(UserFile& users, const std::string& hostDir);
std::int64_t UserRecordCount(const UserFile& users);
// The 512 bytes of record n (from 1), read with the records after it into
// the block unless the last read brought it in; valid until the next read.
// Bytes that are no longer there (a file cut short since it was opened) read
// as NUL, and so does every record of a missing file.
const char* UserRecordBytesRead(UserFile& users, std::int64_t n);
// Asked of every record: the block's records are given here, without a call.
inline const char* UserRecordBytes(UserFile& users, std::int64_t n) {
  if (n >= users.first && n < users.first + users.held && n >= 1)
    return users.block->bytes + (n - users.first) * kUserRecordSize;
  return UserRecordBytesRead(users, n);
}
// Decodes record n.
void ReadUserRecord(UserFile& users, std::int64_t n, UserRecord& record);
void CloseUserFile(UserFile& users);

// The field-text rule: blanks trimmed, then every NUL removed.
std::string FieldText(const char* field, int width);
// Blanks trimmed, NUL bytes kept.
std::string RawFieldText(const char* field, int width);

// Decodes a 512-byte record.
void DecodeUserRecord(const char* bytes, UserRecord& record);
// The same but for rawName, which keeps what it held: the fields that a
// birthday record is examined by.
void DecodeUserFields(const char* bytes, UserRecord& record);
// The 512 bytes of a record holding the five fields, each cut to its width
// and NUL-padded at its place, NUL in every other byte: the host's layout,
// for the boards that tests, tools and benchmarks make.
std::string EncodeUserRecord(const UserRecord& record);
// Whether a decoded birth date looks like one: eight digits, YYYYMMDD, of a
// real day. A user file of another layout has none such at this place.
bool PlausibleBirthDate(const std::string& birthDate);
// Decodes only birthDate; the other fields keep what they held.
void DecodeBirthDate(const char* bytes, UserRecord& record);
// The last four characters (fewer if it is shorter) of the birth date's
// field text, read straight from a record's bytes into last: what the scan
// asks of every record, so it makes no string.
std::string_view LastOfBirthDate(const char* bytes, char (&last)[4]);
// Whether the birth date's last four characters are surely not four, told
// from the field's bytes alone: true only when the field ends in the usual
// form (four characters, none a blank or NUL, then a NUL) and those four are
// others. False means the full test must decide. Asked of every record.
inline bool BirthDateSurelyDoesNotEndIn(const char* bytes, std::string_view four) {
  const char* end = bytes + kBirthDateOffset + kBirthDateWidth;
  if (four.size() != 4 || end[-1] != '\0') return false;
  std::uint32_t have = 0, want = 0;
  std::memcpy(&have, end - 5, 4);
  std::memcpy(&want, four.data(), 4);
  if (have == want) return false;
  // Then the field text ends with these four, unless one is a NUL or a blank.
  auto hasZeroByte = [](std::uint32_t v) { return ((v - 0x01010101u) & ~v & 0x80808080u) != 0; };
  return !hasZeroByte(have) && !hasZeroByte(have ^ 0x20202020u);
}
// A quicker no for most records, from two bytes: the field ends in a NUL, and
// the byte before it is neither a NUL nor lastOfFour. That byte is then the
// field text's last character, or a leading blank of a text that is empty:
// one the last four (trimmed) cannot end in, since they lose a trailing blank.
// False means the tests above must decide.
inline bool BirthDateSurelyDoesNotEndWith(const char* bytes, char lastOfFour) {
  const unsigned char* end =
      reinterpret_cast<const unsigned char*>(bytes) + kBirthDateOffset + kBirthDateWidth;
  // The last two bytes as one number: from 1 to FFh just when the last is a
  // NUL and the one before is not.
  const unsigned lastTwo = end[-2] | unsigned{end[-1]} << 8;
  return lastTwo - 1u < 0xFFu && end[-2] != static_cast<unsigned char>(lastOfFour);
}
// From record n on, the records of the block in hand whose birth dates surely
// do not end in four, passed over in one go: the first record that is not one
// of them, or the first beyond the block, and never beyond last + 1.
inline std::int64_t PassOverSurelyNot(const UserFile& users, std::int64_t n, std::int64_t last,
                                      std::string_view four) {
  if (n < 1 || n < users.first || n >= users.first + users.held) return n;
  // Against any other text the tests above never say no.
  if (four.size() != 4) return n;
  const std::int64_t end = std::min(last + 1, users.first + users.held);
  const char* const from = users.block->bytes + (n - users.first) * kUserRecordSize;
  const char* const stop = from + (end - n) * kUserRecordSize;
  const char* bytes = from;
  // The last character alone tells nine records in ten.
  const char lastOfFour = four[3];
  while (bytes < stop && (BirthDateSurelyDoesNotEndWith(bytes, lastOfFour) ||
                          BirthDateSurelyDoesNotEndIn(bytes, four))) {
    bytes += kUserRecordSize;
  }
  return n + (bytes - from) / kUserRecordSize;
}
// A record's name field as it is: kept by the scan for its progress line,
// which shows the record before the one being read, and decoded only when
// the line is written.
struct RawNameField {
  char bytes[31];
};

void CopyRawName(const char* bytes, RawNameField& field);
// The raw name of the field into name, which keeps its room from one record
// to the next.
void DecodeRawName(const RawNameField& field, std::string& name);

}  // namespace candela
