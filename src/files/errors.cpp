#include "files/errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "files/dos_path.h"

namespace files {

namespace {

// The host directory that a DOS path's last name stands in. Only the
// directory is looked up: the name, which an error just said is missing,
// needs no search among the directory's entries.
std::string HostParentOf(const std::string& dosPath) {
  const std::string parent = ParentOf(SlashedPath(dosPath));
  // "." and "/" are the host's as they are.
  return parent == "." || parent == "/" ? parent : HostPath(parent);
}

// Why a path is not found: its first part, from the left, that is not
// there or is no directory. Empty when every part is there (it has come
// since) or the system will not say; a path too long for the system is
// said so where it is shown.
std::string MissingPart(const std::string& dosPath) {
  const std::string host = HostPath(dosPath);
  if (host.size() >= PATH_MAX) return "";
  for (std::size_t at = host[0] == '/' ? 1 : 0; at <= host.size();) {
    std::size_t slash = host.find('/', at);
    if (slash == std::string::npos) slash = host.size();
    const std::string part = host.substr(0, slash);
    at = slash + 1;
    if (part.empty() || part.back() == '/') continue;
    struct stat st {};
    if (::stat(part.c_str(), &st) != 0) {
      if (errno == ENOENT) return "no such directory: " + part;
      if (errno == ENAMETOOLONG) return "a name longer than the system allows";
      return "";
    }
    if (!S_ISDIR(st.st_mode)) return "not a directory: " + part;
  }
  return "";
}

// What stands where a regular file must be.
std::string NoRegularFile(const std::string& dosPath) {
  struct stat st {};
  if (::lstat(HostPath(dosPath).c_str(), &st) != 0) return "";
  if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
  if (S_ISDIR(st.st_mode)) return "it is a directory";
  if (S_ISFIFO(st.st_mode)) return "it is a FIFO";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device";
  if (S_ISSOCK(st.st_mode)) return "it is a socket";
  return "";
}

}  // namespace

void ThrowFatal(const std::string& words, const std::string& path, const std::string& cause) {
  std::string why = cause;
  if (why.empty() && words == "Path not found") why = MissingPart(path);
  if (why.empty() && words == "Path/File access error") why = NoRegularFile(path);
  throw FatalError{words, path, why, ""};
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
      ThrowFatal("Disk full", path);
    case EDQUOT:
      ThrowFatal("Disk full", path, "disk quota reached");
    case EFBIG:  // past the file-size limit
      ThrowFatal("Disk full", path, "file size limit reached");
    case EACCES:
      ThrowFatal("Permission denied", path);
    case EPERM:
      ThrowFatal("Permission denied", path, "operation not permitted");
    case EROFS:
      ThrowFatal("Permission denied", path, "read-only file system");
    case EIO:
      ThrowFatal("Device I/O error", path);
    default:
      ThrowFatal(std::strerror(err), path);
  }
}

std::string ErrorText(const FatalError& error) {
  std::string path = HostPath(error.path);
  std::string cause = error.cause;
  if (path.size() >= PATH_MAX) {
    // Its first bytes are enough to know it by.
    cause = std::to_string(path.size()) + " bytes, longer than the system allows";
    path = path.substr(0, 64) + "...";
  }
  const std::string text = error.words + ": " + path;
  if (error.origin.empty() && cause.empty()) return text;
  std::string said = error.origin;
  if (!cause.empty()) said += (said.empty() ? "" : "; ") + cause;
  return text + " (" + said + ")";
}

}  // namespace files
