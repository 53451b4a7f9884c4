#include "platform/output.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nothing more can be shown there
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace platform
