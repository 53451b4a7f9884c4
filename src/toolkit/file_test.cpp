// The toolkit's file test.
#include "platform/files.h"
#include "toolkit/toolkit.h"

namespace toolkit {

int FileExists(const std::string& path) {
  return platform::CanRead(path) ? -1 : 0;
}

}  // namespace toolkit
