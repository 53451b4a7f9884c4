// Text straight to standard output or standard error, whatever the console:
// the help, the version, usage errors, and the lines of a check or a dry run
// that are no screen text. Control bytes other than line ends go out as "?",
// so that nothing taken from a file or an argument can drive a terminal.
#pragma once

#include <string>

namespace platform {

void WritePlainOutput(const std::string& text);
void WritePlainError(const std::string& text);

}  // namespace platform
