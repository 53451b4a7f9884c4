// The one fatal error of a run: DOS-style words and the path they concern,
// what the words hide and where the path came from, and how a system error
// is put in those words.
#pragma once

#include <string>

namespace files {

// The one fatal error of the run: DOS-style words and the path they concern.
struct FatalError {
  std::string words;  // "File not found", "Disk full", ...
  std::string path;
  // What the words hide, found when the error is met: "read-only file
  // system", "no such directory: /srv/bbs/msgs"; empty when they say it all.
  std::string cause;
  // Where the path came from, as the sysop would look for it: "candela.cfg
  // line 2: the greeting area", "GTPATH"; given by the step that knows it,
  // empty when none did.
  std::string origin;
};

// Throws the error. Without a cause given, "Path not found" is told the
// first part of the path that is missing or no directory, and "Path/File
// access error" what stands at the path when it is no regular file.
[[noreturn]] void ThrowFatal(const std::string& words, const std::string& path,
                             const std::string& cause = "");
// Throws the FatalError that an errno value from an operation on path means.
[[noreturn]] void ThrowErrno(int err, const std::string& path);

// The error as one line tells it: "<words>: <path>", the path as the host
// has it (a path too long for the system by its first bytes, its length
// the cause), then in parentheses its origin and its cause, each when known:
// "Permission denied: /srv/bbs/bulletins/BIRTHDAY (candela.cfg line 3: the
// bulletin directory; read-only file system)".
std::string ErrorText(const FatalError& error);

}  // namespace files
