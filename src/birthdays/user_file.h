// The host's user file: 512-byte records, read only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace candela {

constexpr int kUserRecordSize = 512;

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
  char buffer[kUserRecordSize] = {};
};

// Opens hostDir + "\_user.ctl" read only, shared and unlocked, and takes its
// length; a missing file is not created and gives no records. A missing
// directory or any other failure is fatal.
void OpenUserFile(UserFile& users, const std::string& hostDir);
std::int64_t UserRecordCount(const UserFile& users);
// Reads record n (from 1) into the one buffer and decodes it. Bytes that are
// no longer there (a file cut short since it was opened) read as NUL.
void ReadUserRecord(UserFile& users, std::int64_t n, UserRecord& record);
void CloseUserFile(UserFile& users);

// The field-text rule: blanks trimmed, then every NUL removed.
std::string FieldText(const char* field, int width);
// Blanks trimmed, NUL bytes kept.
std::string RawFieldText(const char* field, int width);

// Decodes a 512-byte record.
void DecodeUserRecord(const char* bytes, UserRecord& record);

}  // namespace candela
