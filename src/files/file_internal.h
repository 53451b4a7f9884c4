// What the file operations of this folder share beyond file.h: a directory
// opened for its descriptor alone, and the errors of a file system without
// locks.
#pragma once

#include <string>

namespace files {

// Opens the directory at dosDir to lock or sync it: its descriptor, or -1
// with errno set. With retry, an open a signal broke is made again, unless
// the signal ends the run at once.
int OpenDirectory(const std::string& dosDir, bool retry);

// Whether a lock call failed with err because the file system holds no
// locks: the run goes on unlocked, as the host itself does.
bool NoLocksHere(int err);

}  // namespace files
