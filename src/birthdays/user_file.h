// The host's user file: 512-byte records, read only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/files.h"

namespace candela {

constexpr int kUserRecordSize = 512;
// The file is read this many records at a time into one fixed buffer, so a
// scan makes few reads and its memory does not grow with the file.
constexpr int kUserRecordsPerRead = 128;

struct UserRecord {
  std::string name;
  std::string rawName;  // blanks trimmed, NUL bytes kept
  std::string activityDate;
  std::string city;
  std::string accessLevel;
  std::string birthDate;
};

struct UserFile {
  platform::File file;
  bool missing = false;  // no user file: no records
  std::int64_t length = 0;
  // Records first .. first + held - 1, as read by one read.
  std::unique_ptr<char[]> block;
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
const char* UserRecordBytes(UserFile& users, std::int64_t n);
// Decodes record n.
void ReadUserRecord(UserFile& users, std::int64_t n, UserRecord& record);
void CloseUserFile(UserFile& users);

// The field-text rule: blanks trimmed, then every NUL removed.
std::string FieldText(const char* field, int width);
// Blanks trimmed, NUL bytes kept.
std::string RawFieldText(const char* field, int width);

// Decodes a 512-byte record.
void DecodeUserRecord(const char* bytes, UserRecord& record);
// The 512 bytes of a record holding the five fields, each cut to its width
// and NUL-padded at its place, NUL in every other byte: the host's layout,
// for the boards that tests, tools and benchmarks make.
std::string EncodeUserRecord(const UserRecord& record);
// Decodes only rawName and birthDate, what the scan needs of every record;
// the other fields keep what they held.
void DecodeRawNameAndBirthDate(const char* bytes, UserRecord& record);

}  // namespace candela
