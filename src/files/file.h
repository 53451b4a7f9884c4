// Files on the host: opens that never follow a link where the run writes and
// never block, reads and writes at offsets, locks, syncs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/dos_path.h"
#include "files/errors.h"

namespace files {

bool IsDirectory(const std::string& dosPath);
// Deletes a file; a missing one is not an error.
void DeleteFile(const std::string& dosPath);
// Renames a file into place, replacing the target.
void RenameFile(const std::string& fromDos, const std::string& toDos);

// An open file descriptor, closed when it goes out of scope.
struct File {
  int fd = -1;
  std::string path;      // the DOS path, for error reports
  std::string hostPath;  // what OpenFile or CreateUniqueFile opened on the host
  // OpenFile: the file's length when it was opened.
  std::int64_t lengthAtOpen = 0;

  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();
};

// Every mode opens a regular file only, without blocking: a directory, a FIFO
// or a device is "Path/File access error". Every mode that writes (and
// kReadOwn) never goes through a link at the last component of the path: a
// link there is "Path/File access error" too.
enum class OpenMode {
  kRead,          // read only; missing is an error
  kReadOwn,       // read only, a file the run wrote itself
  kReadWrite,     // read and write an existing file; missing is an error
  kCreate,        // write: whatever stands at the name is removed, a new file made
  kCreateNew,     // write a new file; an existing name is an error
  kAppendCreate,  // read and write, created when missing, not emptied
};

// With created given, it tells whether kAppendCreate made the file.
File OpenFile(const std::string& dosPath, OpenMode mode, bool* created = nullptr);
// The same for a file that may not be there: false when it or its directory
// is missing; any other failure is the error OpenFile meets.
bool OpenFileIfThere(const std::string& dosPath, OpenMode mode, File& file);
// Creates a new file named dosPrefix and eight random letters and digits.
File CreateUniqueFile(const std::string& dosPrefix);
// Removes what a stopped run left of such files: regular files of the running
// account, or of the directory's owner (to whom MakeAtHome gives them), named
// one of dosPrefixes and exactly eight of those letters and digits. Nothing
// else beside them is touched; a directory is read once for all its prefixes.
void RemoveLeftUniqueFiles(const std::vector<std::string>& dosPrefixes);
void CloseFile(File& file);

std::int64_t FileLength(const File& file);
// Reads up to size bytes at offset; returns how many were read.
std::size_t ReadAt(const File& file, std::int64_t offset, char* data, std::size_t size);
// The same as bytes: up to size of them at offset, fewer at the file's end.
std::string ReadBytesAt(const File& file, std::int64_t offset, std::size_t size);
// Writes all of the bytes at offset, or throws.
void WriteAt(const File& file, std::int64_t offset, const std::string& bytes);
void Truncate(const File& file, std::int64_t length);
void SyncFile(const File& file);

// Asks the system to begin writing the file's data out, without waiting: a
// SyncFile of several files after it costs little more than one.
void StartWriteOut(const File& file);

// Makes everything written to the file systems that hold these directories
// durable: one sync of each file system, however many files were written
// there. A directory that is gone is passed over.
void SyncFileSystemsOf(const std::vector<std::string>& dosDirs);

// An advisory write lock on the whole file, held until the file is closed.
// While it waits for another holder, a signal ends the wait (Interrupted);
// after Controls::lockWaitMs it ends with "Permission denied".
void LockFile(const File& file);
// Lets the lock go; the file stays open.
void UnlockFile(const File& file);

// Whether hostPath still names the open file (not replaced, moved or
// removed since it was opened; a link there does not count), and if so its
// length.
bool StillNamedBy(const File& file, const std::string& hostPath, std::int64_t& length);
// Whether two open files are one file.
bool SameFile(const File& a, const File& b);
// Whether two paths name one directory, however each is spelt.
bool SameDirectory(const std::string& dosA, const std::string& dosB);

// An exclusive lock on the directory itself, held while held stays open, so
// that no lock file is ever made. False when another process holds it. A
// directory that is missing, or a file system without locks, is not an error
// here (true, nothing held).
bool LockDirectory(const std::string& dosDir, File& held);

}  // namespace files
