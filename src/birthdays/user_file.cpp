// The host's user file, read one 512-byte record at a time and never written.
#include "birthdays/user_file.h"

#include <cstring>

#include "text/number.h"
#include "toolkit/toolkit.h"

namespace candela {

namespace {

// Field places within a record (0-based offsets) and widths.
constexpr int kNameOffset = 1, kNameWidth = 31;
constexpr int kActivityOffset = 47, kActivityWidth = 9;
constexpr int kCityOffset = 104, kCityWidth = 31;
constexpr int kAccessOffset = 177, kAccessWidth = 4;
constexpr int kBirthOffset = 368, kBirthWidth = 9;

}  // namespace

void OpenUserFile(UserFile& users, const std::string& hostDir) {
  users.missing = false;
  users.length = 0;
  // Read only and without locks, so the host may keep the file open and write
  // to it meanwhile.
  try {
    users.file = platform::OpenFile(hostDir + "\\_user.ctl", platform::OpenMode::kRead);
  } catch (const platform::FatalError& error) {
    // A missing file is not made in the host's directory: there is nobody to
    // examine. A missing directory or any other failure stays fatal.
    if (error.words != "File not found") throw;
    users.missing = true;
    return;
  }
  users.length = platform::FileLength(users.file);
}

std::int64_t UserRecordCount(const UserFile& users) {
  return users.length / kUserRecordSize;
}

void ReadUserRecord(UserFile& users, std::int64_t n, UserRecord& record) {
  std::size_t got = 0;
  if (!users.missing && n >= 1) {
    got = platform::ReadAt(users.file, (n - 1) * kUserRecordSize, users.buffer, kUserRecordSize);
  }
  // A file that the host shortened during the scan: the bytes that are gone
  // read as NUL, which gives empty fields and so no birthday.
  std::memset(users.buffer + got, 0, kUserRecordSize - got);
  DecodeUserRecord(users.buffer, record);
}

void CloseUserFile(UserFile& users) {
  platform::CloseFile(users.file);
  users.length = 0;
}

std::string RawFieldText(const char* field, int width) {
  return Trim(std::string(field, static_cast<std::size_t>(width)));
}

std::string FieldText(const char* field, int width) {
  std::string text = RawFieldText(field, width);
  text.resize(static_cast<std::size_t>(toolkit::StripChars(text, std::string(1, '\0'))));
  return text;
}

void DecodeUserRecord(const char* bytes, UserRecord& record) {
  record.rawName = RawFieldText(bytes + kNameOffset, kNameWidth);
  record.name = FieldText(bytes + kNameOffset, kNameWidth);
  record.activityDate = FieldText(bytes + kActivityOffset, kActivityWidth);
  record.city = FieldText(bytes + kCityOffset, kCityWidth);
  record.accessLevel = FieldText(bytes + kAccessOffset, kAccessWidth);
  record.birthDate = FieldText(bytes + kBirthOffset, kBirthWidth);
}

}  // namespace candela
