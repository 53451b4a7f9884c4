// The one fatal error of a run: DOS-style words and the path they concern,
// and how a system error is put in those words.
#pragma once

#include <string>

namespace files {

// The one fatal error of the run: DOS-style words and the path they concern.
struct FatalError {
  std::string words;  // "File not found", "Disk full", ...
  std::string path;
};

[[noreturn]] void ThrowFatal(const std::string& words, const std::string& path);
// Throws the FatalError that an errno value from an operation on path means.
[[noreturn]] void ThrowErrno(int err, const std::string& path);

}  // namespace files
