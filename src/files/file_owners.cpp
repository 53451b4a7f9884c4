// A file's owner and who else may write it, by one look; the running account's name.
#include "files/file_owners.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "files/dos_path.h"

namespace files {

Exposure ExposureOf(const std::string& dosPath) {
  struct stat st {};
  if (::stat(HostPath(dosPath).c_str(), &st) != 0) return Exposure::kPrivate;
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return Exposure::kOtherOwner;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return Exposure::kWritableByOthers;
  return Exposure::kPrivate;
}

std::string RunningAccountName() {
  const uid_t uid = ::geteuid();
  std::vector<char> buffer(4096);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && found->pw_name[0] != '\0')
    return found->pw_name;
  return std::to_string(uid);
}

}  // namespace files
