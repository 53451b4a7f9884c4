// Placeholder: replaced by the real implementation.
#include "birthdays/user_file.h"
namespace candela {
void OpenUserFile(UserFile& u, const std::string&) { u.missing = true; }
std::int64_t UserRecordCount(const UserFile&) { return 0; }
void ReadUserRecord(UserFile&, std::int64_t, UserRecord&) {}
void CloseUserFile(UserFile&) {}
std::string FieldText(const char*, int) { return ""; }
std::string RawFieldText(const char*, int) { return ""; }
void DecodeUserRecord(const char*, UserRecord&) {}
}
