/*
 * Gives the program DOS-style file access on a POSIX host. Paths go through HostPath, which turns
 * backslashes round and finds names whatever their letter case; failed system calls go through
 * ThrowErrno, which throws a FatalError with a DOS-like message and the path. File owns one
 * descriptor, and reads and writes name their offset, so no file position is shared. On top of
 * that, the text reader and writer keep a buffer and their own offset: lines end in CR LF when
 * written, and the CR is dropped when read.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/signals.h"

namespace platform {

namespace {

// Only ASCII letters are folded; other bytes must match exactly.
bool SameIgnoringCase(const std::string& a, const char* b) {
  std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// lstat does not follow a link, so a link whose target is gone still counts as there.
bool Exists(const std::string& hostPath) {
  struct stat st {};
  return ::lstat(hostPath.c_str(), &st) == 0;
}

// The entry of dir whose name equals name but for letter case, or name itself.
std::string FindEntry(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* entry = ::readdir(d)) {
    if (SameIgnoringCase(name, entry->d_name)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// The directory part, never empty: "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".".
std::string ParentOf(const std::string& hostPath) {
  std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return hostPath.substr(0, slash);
}

}  // namespace

void ThrowFatal(const std::string& words, const std::string& path) {
  throw FatalError{words, path};
}

// Does not return: the cases have no break because ThrowFatal throws in each of them. The error
// comes in as a value, so the calls made here may change errno.
void ThrowErrno(int err, const std::string& path) {
  switch (err) {
    // The host has one error for both a missing file and a missing directory; looking at the
    // parent tells them apart.
    case ENOENT: {
      struct stat st {};
      std::string parent = ParentOf(HostPath(path));
      bool dirThere = ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      ThrowFatal(dirThere ? "File not found" : "Path not found", path);
    }
    case ENOTDIR:
      ThrowFatal("Path not found", path);
    case EISDIR:
      ThrowFatal("Path/File access error", path);
    case ENOSPC:
    case EDQUOT:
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

// Works from the end of the path: the parent is resolved by a call to itself, then the last name
// is looked up in it. With data/users.txt on disk, DATA\Users.txt first resolves DATA to data,
// then Users.txt to users.txt. A name that matches nothing stays as written, so a new file gets
// the spelling asked for.
std::string HostPath(const std::string& dosPath) {
  std::string path = dosPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return ".";
  // A path that exists as written needs no search: the usual case, one call.
  if (Exists(path)) return path;
  // Otherwise the directory first, then this name in it, whatever its case.
  std::size_t slash = path.find_last_of('/');
  std::string parent = slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string dir = parent.empty() ? "" : parent == "/" ? "/" : HostPath(parent);
  auto join = [&dir](const std::string& entry) {
    return dir.empty() ? entry : dir == "/" ? "/" + entry : dir + "/" + entry;
  };
  // The exact spelling is tried before the directory is searched, so it wins over a name that
  // differs only in case.
  std::string candidate = join(name);
  if (name == "." || name == ".." || Exists(candidate)) return candidate;
  return join(FindEntry(dir, name));
}

bool CanRead(const std::string& dosPath) {
  if (dosPath.empty()) return false;
  int fd = ::open(HostPath(dosPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Opening a directory for reading succeeds, so the open alone does not settle it.
  bool regular = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return regular;
}

bool IsDirectory(const std::string& dosPath) {
  struct stat st {};
  return ::stat(HostPath(dosPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void DeleteFile(const std::string& dosPath) {
  // A file that is already gone counts as deleted.
  if (::unlink(HostPath(dosPath).c_str()) != 0 && errno != ENOENT) ThrowErrno(errno, dosPath);
}

void RenameFile(const std::string& fromDos, const std::string& toDos) {
  // The target is resolved without regard to case as well, so an existing file spelt differently
  // is the one replaced.
  if (::rename(HostPath(fromDos).c_str(), HostPath(toDos).c_str()) != 0) ThrowErrno(errno, toDos);
}

File::File(File&& other) noexcept : fd(other.fd), path(std::move(other.path)) {
  // Leaves the descriptor with one owner; otherwise both destructors would close it.
  other.fd = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) ::close(fd);
    fd = other.fd;
    path = std::move(other.path);
    other.fd = -1;
  }
  return *this;
}

File::~File() {
  // An error from this close is lost; CloseFile is the way to hear of it.
  if (fd >= 0) ::close(fd);
}

File OpenFile(const std::string& dosPath, OpenMode mode, bool* created) {
  File file;
  file.path = dosPath;
  const std::string hostPath = HostPath(dosPath);
  if (created) *created = false;
  switch (mode) {
    case OpenMode::kRead:
      file.fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
      break;
    case OpenMode::kReadWrite:
      file.fd = ::open(hostPath.c_str(), O_RDWR | O_CLOEXEC);
      break;
    case OpenMode::kCreate:
      file.fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      break;
    case OpenMode::kAppendCreate:
      // The file as it is, and only when there is none a new one, so that the
      // caller knows which it got.
      file.fd = ::open(hostPath.c_str(), O_RDWR | O_CLOEXEC);
      if (file.fd < 0 && errno == ENOENT) {
        // O_EXCL makes the open fail if another process made the file since the first try. That
        // file is then opened instead, and created stays false.
        file.fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.fd >= 0 && created) *created = true;
        if (file.fd < 0 && errno == EEXIST) file.fd = ::open(hostPath.c_str(), O_RDWR | O_CLOEXEC);
      }
      break;
  }
  // errno must still be that of the last open, so no other call may come in between.
  if (file.fd < 0) ThrowErrno(errno, dosPath);
  // Only a read-only open can give a directory; a writing one fails with EISDIR.
  struct stat st {};
  if (mode == OpenMode::kRead && ::fstat(file.fd, &st) == 0 && S_ISDIR(st.st_mode))
    ThrowFatal("Path/File access error", dosPath);
  return file;
}

void CloseFile(File& file) {
  if (file.fd < 0) return;
  int fd = file.fd;
  // Given up before the close, so that if ThrowErrno throws, the destructor does not close the
  // same number again.
  file.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno, file.path);
}

std::int64_t FileLength(const File& file) {
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) ThrowErrno(errno, file.path);
  return st.st_size;
}

// Reads on over short reads and interruptions; a result below size means that the file ended
// there.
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

void WriteAt(const File& file, std::int64_t offset, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(file.fd, bytes.data() + done, bytes.size() - done,
                         offset + static_cast<std::int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowErrno(errno, file.path);
    // A write that takes nothing would repeat forever, so it is reported as a full disk.
    if (n == 0) ThrowErrno(ENOSPC, file.path);
    done += static_cast<std::size_t>(n);
  }
}

void Truncate(const File& file, std::int64_t length) {
  if (::ftruncate(file.fd, length) != 0) ThrowErrno(errno, file.path);
}

void SyncFile(const File& file) {
  // EINVAL and EROFS mean that the file cannot be synced at all, which is let pass.
  if (::fsync(file.fd) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno, file.path);
}

void LockFile(const File& file) {
  // Start and length stay 0, which locks the whole file however far it grows. The write lock needs
  // a descriptor open for writing, and the process loses it when it closes any descriptor of the
  // same file.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (::fcntl(file.fd, F_SETLKW, &lock) != 0) {
    // Waiting for another poster to finish: nothing is written yet, so a
    // signal may end the run here.
    if (errno == EINTR) {
      CheckSignal();
      continue;
    }
    // A file system without locks: go on unlocked, as the host itself does.
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return;
    ThrowErrno(errno, file.path);
  }
}

TextReader OpenTextReader(const std::string& dosPath) {
  TextReader reader;
  reader.file = OpenFile(dosPath, OpenMode::kRead);
  return reader;
}

// Gives the next line without its ending, false when none is left. A line may span several
// buffers, so pieces are appended until an LF, a Ctrl-Z or the end of the file.
bool ReadLine(TextReader& reader, std::string& line) {
  line.clear();
  if (reader.atEnd && reader.pos >= reader.buffer.size()) return false;
  bool any = false;
  for (;;) {
    if (reader.pos >= reader.buffer.size()) {
      if (reader.atEnd) break;
      reader.buffer.resize(65536);
      std::size_t n =
          ReadAt(reader.file, reader.offset, reader.buffer.data(), reader.buffer.size());
      reader.buffer.resize(n);
      reader.offset += static_cast<std::int64_t>(n);
      reader.pos = 0;
      if (n == 0) {
        reader.atEnd = true;
        break;
      }
    }
    std::size_t end = reader.pos;
    while (end < reader.buffer.size() && reader.buffer[end] != '\n' && reader.buffer[end] != 0x1A)
      ++end;
    line.append(reader.buffer, reader.pos, end - reader.pos);
    // Set before a CR is dropped, so a last line holding only a CR still counts, as an empty line.
    any = any || end > reader.pos;
    if (end == reader.buffer.size()) {
      reader.pos = end;
      continue;
    }
    if (reader.buffer[end] == 0x1A) {  // Ctrl-Z: the end of the text
      reader.atEnd = true;
      // What follows the Ctrl-Z is thrown away, and with atEnd set the next call returns false.
      reader.buffer.clear();
      reader.pos = 0;
      break;
    }
    reader.pos = end + 1;  // past the LF
    // Looked for in the joined line, not in the buffer, since the CR may have ended one block and
    // the LF begun the next.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Text after the last LF is a line of its own, but a file that ends with an LF gives no extra
  // empty one.
  return any;
}

namespace {

void Flush(TextWriter& writer) {
  if (writer.buffer.empty()) return;
  WriteAt(writer.file, writer.offset, writer.buffer);
  // Reached only when the write went through; if it throws, buffer and offset stay as they were.
  writer.offset += static_cast<std::int64_t>(writer.buffer.size());
  writer.buffer.clear();
}

}  // namespace

TextWriter CreateTextWriter(const std::string& dosPath) {
  TextWriter writer;
  writer.file = OpenFile(dosPath, OpenMode::kCreate);
  return writer;
}

TextWriter AppendTextWriter(const std::string& dosPath) {
  TextWriter writer;
  writer.file = OpenFile(dosPath, OpenMode::kAppendCreate);
  // Writes go to explicit offsets, so appending means starting at the present length.
  writer.offset = FileLength(writer.file);
  return writer;
}

void WriteLine(TextWriter& writer, const std::string& line) {
  writer.buffer += line;
  writer.buffer += "\r\n";
  // Smaller amounts wait in the buffer until FlushTextWriter or CloseTextWriter is called.
  if (writer.buffer.size() >= 65536) Flush(writer);
}

void FlushTextWriter(TextWriter& writer) {
  Flush(writer);
}

void CloseTextWriter(TextWriter& writer) {
  // The flush comes first because it needs the descriptor that CloseFile gives up.
  Flush(writer);
  CloseFile(writer.file);
}

std::vector<std::string> ReadTextLines(const std::string& dosPath) {
  std::vector<std::string> lines;
  TextReader reader = OpenTextReader(dosPath);
  std::string line;
  while (ReadLine(reader, line)) lines.push_back(line);
  return lines;
}

}  // namespace platform
