// Whether a file could be written, by the checks the run's own open would meet.
#include "files/write_test.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/dos_path.h"
#include "files/errors.h"

namespace files {

namespace {

// Tests one file by the rule; testedDirectory is the last directory found
// there and writable, which a missing file in it needs no second look at.
void CheckOne(const std::string& dosPath, WriteRule rule, std::string& testedDirectory) {
  const std::string host = HostPath(dosPath);
  struct stat st {};
  if (::lstat(host.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) ThrowFatal("Path/File access error", dosPath);
    // Written in place, a link or any file but a regular one stops the run.
    if (rule == WriteRule::kInPlace && !S_ISREG(st.st_mode))
      ThrowFatal("Path/File access error", dosPath);
    // The effective user's rights, as the run's own open would meet them:
    // on the file itself, or on its directory when the file is replaced.
    if (rule == WriteRule::kInPlace) {
      if (::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) != 0) ThrowErrno(errno, dosPath);
      return;
    }
  } else if (errno != ENOENT) {
    ThrowErrno(errno, dosPath);
  }
  const std::string parent = ParentOf(host);
  if (parent == testedDirectory) return;
  if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    ThrowFatal("Path not found", dosPath);
  }
  if (::faccessat(AT_FDCWD, parent.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    ThrowErrno(errno, dosPath);
  }
  testedDirectory = parent;
}

}  // namespace

void CheckWritable(const std::string& dosPath, WriteRule rule) {
  std::string none;
  CheckOne(dosPath, rule, none);
}

void CheckWritable(const std::vector<std::string>& dosPaths, WriteRule rule) {
  std::string tested;
  for (const std::string& dosPath : dosPaths) CheckOne(dosPath, rule, tested);
}

}  // namespace files
