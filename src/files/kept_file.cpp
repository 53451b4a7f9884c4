// What a run that keeps files open from one use to the next needs: letting a
// lock go without closing the file, telling whether a path still names the
// file that is open, whether two open files are one and two paths one
// directory; and writing many files out at once.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/dos_path.h"
#include "files/errors.h"
#include "files/file.h"
#include "files/file_internal.h"

namespace files {

void UnlockFile(const File& file) {
  struct flock lock {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  // A file system without locks never gave one.
  if (::fcntl(file.fd, F_SETLK, &lock) != 0 && !NoLocksHere(errno)) ThrowErrno(errno, file.path);
}

bool StillNamedBy(const File& file, const std::string& hostPath, std::int64_t& length) {
  struct stat named {};
  struct stat open {};
  if (::lstat(hostPath.c_str(), &named) != 0) return false;
  if (::fstat(file.fd, &open) != 0) ThrowErrno(errno, file.path);
  length = open.st_size;
  return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool SameFile(const File& a, const File& b) {
  struct stat first {};
  struct stat second {};
  if (::fstat(a.fd, &first) != 0) ThrowErrno(errno, a.path);
  if (::fstat(b.fd, &second) != 0) ThrowErrno(errno, b.path);
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool SameDirectory(const std::string& dosA, const std::string& dosB) {
  struct stat a {};
  struct stat b {};
  return ::stat(HostPath(dosA).c_str(), &a) == 0 && ::stat(HostPath(dosB).c_str(), &b) == 0 &&
         S_ISDIR(a.st_mode) && S_ISDIR(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void StartWriteOut(const File& file) {
#ifdef __linux__
  // Only a hint: the sync that follows reports any error.
  ::sync_file_range(file.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)file;
#endif
}

}  // namespace files
