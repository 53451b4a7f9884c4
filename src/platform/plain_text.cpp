/*
 * Both writers pass the text through TerminalSafe, then hand the result to WriteAll with their own
 * descriptor.
 */
#include "platform/plain_text.h"

#include <unistd.h>

#include "platform/cp437.h"
#include "platform/output.h"

namespace platform {

void WritePlainOutput(const std::string& text) {
  WriteAll(STDOUT_FILENO, TerminalSafe(text, true));
}

void WritePlainError(const std::string& text) {
  WriteAll(STDERR_FILENO, TerminalSafe(text, true));
}

}  // namespace platform
