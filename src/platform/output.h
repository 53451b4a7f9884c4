// Writing bytes to standard output or standard error, whole.
#pragma once

#include <string>

namespace platform {

// Writes all of the bytes, going on after interruptions; a descriptor that
// no longer takes them (a terminal or log reader gone) ends the write quietly.
void WriteAll(int fd, const std::string& bytes);

}  // namespace platform
