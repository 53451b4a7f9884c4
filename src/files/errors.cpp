#include "files/errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "files/dos_path.h"

namespace files {

namespace {

// The host directory that a DOS path's last name stands in. Only the
// directory is looked up: the name, which an error just said is missing,
// needs no search among the directory's entries.
std::string HostParentOf(const std::string& dosPath) {
  std::string path = dosPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return HostPath(path.substr(0, slash));
}

}  // namespace

void ThrowFatal(const std::string& words, const std::string& path) {
  throw FatalError{words, path};
}

void ThrowErrno(int err, const std::string& path) {
  switch (err) {
    case ENOENT: {
      struct stat st {};
      std::string parent = HostParentOf(path);
      bool dirThere = ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      ThrowFatal(dirThere ? "File not found" : "Path not found", path);
    }
    case ENOTDIR:
    case ENAMETOOLONG:
      ThrowFatal("Path not found", path);
    case EISDIR:
    case ELOOP:   // a link where a file must stand
    case ENXIO:   // a FIFO or a device with nobody at the other end
    case EEXIST:  // something planted where a file was just removed
      ThrowFatal("Path/File access error", path);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file-size limit
      ThrowFatal("Disk full", path);
    case EACCES:
    case EPERM:
    case EROFS:
      ThrowFatal("Permission denied", path);
    case EIO:
      ThrowFatal("Device I/O error", path);
    default:
      ThrowFatal(std::strerror(err), path);
  }
}

}  // namespace files
