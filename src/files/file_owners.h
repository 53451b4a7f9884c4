// Who owns a file and who else may write it: what tells whether the program
// can trust its own files not to have been written by another account.
#pragma once

#include <string>

namespace files {

// What makes a file or directory that the program trusts unsafe to read.
enum class Exposure {
  kPrivate,           // the running account's or root's, written by nobody else (or not there)
  kOtherOwner,        // owned by an account other than the running one and root
  kWritableByOthers,  // a group or other write bit, sticky or not
};

// The exposure of what the path names, links followed: what counts is the
// file that would be read.
Exposure ExposureOf(const std::string& dosPath);

// The running account's name, or its number when it has none.
std::string RunningAccountName();

}  // namespace files
