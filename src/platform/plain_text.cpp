#include "platform/plain_text.h"

#include <unistd.h>

#include "platform/output.h"

namespace platform {

namespace {

std::string Tame(const std::string& text) {
  std::string tame = text;
  for (char& c : tame) {
    auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) c = '?';
  }
  return tame;
}

}  // namespace

void WritePlainOutput(const std::string& text) {
  WriteAll(STDOUT_FILENO, Tame(text));
}

void WritePlainError(const std::string& text) {
  WriteAll(STDERR_FILENO, Tame(text));
}

}  // namespace platform
