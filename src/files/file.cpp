// Files on the host by their DOS paths: opened, made, removed, renamed, read and written, locked.
#include "files/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "files/directory_entries.h"
#include "files/dos_path.h"
#include "files/errors.h"
#include "files/file_internal.h"
#include "platform/controls.h"
#include "platform/signals.h"

namespace files {

bool IsDirectory(const std::string& dosPath) {
  struct stat st {};
  return ::stat(HostPath(dosPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void DeleteFile(const std::string& dosPath) {
  const std::string hostPath = HostPath(dosPath);
  if (::unlink(hostPath.c_str()) == 0) {
    NoteRemoved(hostPath);
  } else if (errno != ENOENT) {
    ThrowErrno(errno, dosPath);
  }
}

void RenameFile(const std::string& fromDos, const std::string& toDos) {
  const std::string from = HostPath(fromDos);
  const std::string to = HostPath(toDos);
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowErrno(errno, toDos);
  NoteRemoved(from);
  NoteCreated(to);
}

File::File(File&& other) noexcept
    : fd(other.fd),
      path(std::move(other.path)),
      hostPath(std::move(other.hostPath)),
      lengthAtOpen(other.lengthAtOpen) {
  other.fd = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) ::close(fd);
    fd = other.fd;
    path = std::move(other.path);
    hostPath = std::move(other.hostPath);
    lengthAtOpen = other.lengthAtOpen;
    other.fd = -1;
  }
  return *this;
}

File::~File() {
  if (fd >= 0) ::close(fd);
}

namespace {

// Opens hostPath, never for a child to inherit; with retry, an open a signal
// broke is made again, unless the signal ends the run at once, like any other.
int OpenHost(const std::string& hostPath, int flags, bool retry) {
  for (;;) {
    const int fd = ::open(hostPath.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EINTR || !retry) return fd;
    platform::CheckSignal();
  }
}

// Opens a file without blocking (a FIFO or a device never holds the run up);
// a signal during the open ends the run at once.
int OpenRetrying(const std::string& hostPath, int flags) {
  return OpenHost(hostPath, flags | O_NONBLOCK, true);
}

// OpenFile; with missingIsNoError, a file or directory that is not there
// gives a closed File instead of the error.
File Open(const std::string& dosPath, OpenMode mode, bool* created, bool missingIsNoError) {
  File file;
  file.path = dosPath;
  file.hostPath = HostPath(dosPath);
  const std::string& hostPath = file.hostPath;
  if (created) *created = false;
  bool made = false;  // by this open
  // Every file written, and every file of the run's own read back, is never
  // reached through a link at its last component.
  constexpr int kNoLink = O_NOFOLLOW;
  switch (mode) {
    case OpenMode::kRead:
      file.fd = OpenRetrying(hostPath, O_RDONLY);
      break;
    case OpenMode::kReadOwn:
      file.fd = OpenRetrying(hostPath, O_RDONLY | kNoLink);
      break;
    case OpenMode::kReadWrite:
      file.fd = OpenRetrying(hostPath, O_RDWR | kNoLink);
      break;
    case OpenMode::kCreate:
      // Whatever stands at the name (a planted link, a FIFO) goes; a new file
      // is made in its place, exclusively.
      if (::unlink(hostPath.c_str()) == 0) {
        NoteRemoved(hostPath);
      } else if (errno != ENOENT) {
        ThrowErrno(errno, dosPath);
      }
      file.fd = OpenRetrying(hostPath, O_WRONLY | O_CREAT | O_EXCL | kNoLink);
      made = file.fd >= 0;
      break;
    case OpenMode::kCreateNew:
      file.fd = OpenRetrying(hostPath, O_WRONLY | O_CREAT | O_EXCL | kNoLink);
      made = file.fd >= 0;
      break;
    case OpenMode::kAppendCreate:
      // A new file, or the one that is there as it is, so that the caller
      // knows which it got. New first: a run makes far more text files than
      // it finds.
      for (int tries = 0; tries < 2 && file.fd < 0; ++tries) {
        file.fd = OpenRetrying(hostPath, O_RDWR | O_CREAT | O_EXCL | kNoLink);
        made = file.fd >= 0;
        if (file.fd >= 0 || errno != EEXIST) break;
        file.fd = OpenRetrying(hostPath, O_RDWR | kNoLink);
        // Gone again in between: made anew once more.
        if (file.fd < 0 && errno != ENOENT) break;
      }
      break;
  }
  if (file.fd < 0) {
    if (missingIsNoError && (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG))
      return file;
    ThrowErrno(errno, dosPath);
  }
  if (created && mode == OpenMode::kAppendCreate) *created = made;
  // A file this open made exclusively is a new, empty, regular one: the
  // directory's names gain it.
  if (made) {
    NoteCreated(hostPath);
    return file;
  }
  // Only a regular file is read or written: a directory, a FIFO or a device is not.
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) ThrowErrno(errno, dosPath);
  if (!S_ISREG(st.st_mode)) ThrowFatal("Path/File access error", dosPath);
  file.lengthAtOpen = st.st_size;
  return file;
}

}  // namespace

File OpenFile(const std::string& dosPath, OpenMode mode, bool* created) {
  return Open(dosPath, mode, created, false);
}

bool OpenFileIfThere(const std::string& dosPath, OpenMode mode, File& file) {
  file = Open(dosPath, mode, nullptr, true);
  return file.fd >= 0;
}

namespace {

const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kUniqueLetters = 8;

}  // namespace

File CreateUniqueFile(const std::string& dosPrefix) {
  const std::string hostPrefix = HostPath(dosPrefix);
  std::random_device random;
  File file;
  for (int attempt = 0;; ++attempt) {
    std::string suffix;
    for (std::size_t i = 0; i < kUniqueLetters; ++i)
      suffix += kLetters[random() % (sizeof kLetters - 1)];
    file.path = dosPrefix + suffix;
    file.hostPath = hostPrefix + suffix;
    file.fd = OpenRetrying(file.hostPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (file.fd >= 0) break;
    // Someone else's file by that name: another name, a few times.
    if (errno != EEXIST || attempt == 20) ThrowErrno(errno, file.path);
  }
  NoteCreated(file.hostPath);
  return file;
}

void RemoveLeftUniqueFiles(const std::vector<std::string>& dosPrefixes) {
  struct Prefix {
    std::string dir;    // the host directory the names are in
    std::string base;   // the host path up to the name
    std::string start;  // the name's beginning
  };
  std::vector<Prefix> prefixes;
  for (const std::string& dosPrefix : dosPrefixes) {
    const std::string hostPrefix = HostPath(dosPrefix);
    const std::size_t nameAt = hostPrefix.find_last_of('/') + 1;  // 0 without a slash
    prefixes.push_back(
        {ParentOf(hostPrefix), hostPrefix.substr(0, nameAt), hostPrefix.substr(nameAt)});
  }
  // Each directory read once, for all the prefixes in it.
  std::vector<std::string> done;
  for (const Prefix& first : prefixes) {
    if (std::find(done.begin(), done.end(), first.dir) != done.end()) continue;
    done.push_back(first.dir);
    DIR* d = ::opendir(first.dir.c_str());
    if (!d) continue;  // the run meets a missing directory when it makes its files
    std::vector<std::string> left;
    while (dirent* entry = ::readdir(d)) {
      const std::string name = entry->d_name;
      for (const Prefix& prefix : prefixes) {
        if (prefix.dir != first.dir || name.size() != prefix.start.size() + kUniqueLetters ||
            name.compare(0, prefix.start.size(), prefix.start) != 0 ||
            name.find_first_not_of(kLetters, prefix.start.size()) != std::string::npos)
          continue;
        left.push_back(name);
        break;
      }
    }
    ::closedir(d);
    if (left.empty()) continue;
    // A file the run made there belongs to the running account, or to the
    // directory's owner where the run gave it to them (MakeAtHome).
    struct stat home {};
    const bool homeKnown = ::stat(first.dir.c_str(), &home) == 0;
    for (const std::string& name : left) {
      const std::string path = first.base + name;
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      if (st.st_uid != ::geteuid() && !(homeKnown && st.st_uid == home.st_uid)) continue;
      if (::unlink(path.c_str()) == 0) NoteRemoved(path);
    }
  }
}

void CloseFile(File& file) {
  if (file.fd < 0) return;
  int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno, file.path);
}

std::int64_t FileLength(const File& file) {
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) ThrowErrno(errno, file.path);
  return st.st_size;
}

std::size_t ReadAt(const File& file, std::int64_t offset, char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n =
        ::pread(file.fd, data + done, size - done, offset + static_cast<std::int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowErrno(errno, file.path);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::string ReadBytesAt(const File& file, std::int64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  bytes.resize(ReadAt(file, offset, bytes.data(), bytes.size()));
  return bytes;
}

void WriteAt(const File& file, std::int64_t offset, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(file.fd, bytes.data() + done, bytes.size() - done,
                         offset + static_cast<std::int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowErrno(errno, file.path);
    if (n == 0) ThrowErrno(ENOSPC, file.path);
    done += static_cast<std::size_t>(n);
  }
}

void Truncate(const File& file, std::int64_t length) {
  if (::ftruncate(file.fd, length) != 0) ThrowErrno(errno, file.path);
}

int OpenDirectory(const std::string& dosDir, bool retry) {
  return OpenHost(HostPath(dosDir), O_RDONLY | O_DIRECTORY, retry);
}

bool NoLocksHere(int err) {
  return err == ENOLCK || err == EINVAL || err == EOPNOTSUPP;
}

void LockFile(const File& file) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(platform::TheControls().lockWaitMs);
  auto pause = std::chrono::milliseconds(1);
  while (::fcntl(file.fd, F_SETLK, &lock) != 0) {
    if (NoLocksHere(errno)) return;
    if (errno != EACCES && errno != EAGAIN && errno != EINTR) ThrowErrno(errno, file.path);
    // Waiting for another poster to finish: nothing is written yet, so a
    // signal may end the run here, and a holder that never lets go ends it
    // with the DOS words for a locked file.
    platform::CheckSignal();
    if (std::chrono::steady_clock::now() >= deadline) {
      const int seconds = (platform::TheControls().lockWaitMs + 999) / 1000;
      ThrowFatal("Permission denied", file.path,
                 "another poster held its lock for " + std::to_string(seconds) + " seconds");
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

bool LockDirectory(const std::string& dosDir, File& held) {
  held = File();
  held.path = dosDir;
  held.fd = OpenDirectory(dosDir, true);
  if (held.fd < 0) {
    // A missing directory is reported by the first file the run reads there.
    if (errno == ENOENT || errno == ENOTDIR) return true;
    ThrowErrno(errno, dosDir);
  }
  if (::flock(held.fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK) return false;
  // A file system without locks: go on unlocked.
  return true;
}

}  // namespace files
