// Making what was written durable: one file, or whole file systems at once.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "files/errors.h"
#include "files/file.h"
#include "files/file_internal.h"

namespace files {

void SyncFile(const File& file) {
  if (::fsync(file.fd) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno, file.path);
}

void SyncFileSystemsOf(const std::vector<std::string>& dosDirs) {
  std::vector<dev_t> synced;
  for (const std::string& dosDir : dosDirs) {
    File dir;
    dir.path = dosDir;
    // Opened once: an open a signal broke is the error it gives.
    dir.fd = OpenDirectory(dosDir, false);
    if (dir.fd < 0) {
      if (errno == ENOENT || errno == ENOTDIR) continue;
      ThrowErrno(errno, dosDir);
    }
    struct stat st {};
    if (::fstat(dir.fd, &st) != 0) ThrowErrno(errno, dosDir);
    if (std::find(synced.begin(), synced.end(), st.st_dev) != synced.end()) continue;
    if (::syncfs(dir.fd) != 0) ThrowErrno(errno, dosDir);
    synced.push_back(st.st_dev);
  }
}

}  // namespace files
