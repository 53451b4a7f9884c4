// Whether a file could be written, found without writing anything: for the
// configuration check, which must leave every directory as it is.
#pragma once

#include <string>

namespace platform {

// Throws the FatalError that writing dosPath would give: an existing file
// must be writable and not a directory; a missing one needs a directory that
// is there and writable. Nothing is opened for writing or made.
void CheckWritable(const std::string& dosPath);

// True when something (a file, a directory, a link) has this name.
bool NameExists(const std::string& dosPath);

}  // namespace platform
