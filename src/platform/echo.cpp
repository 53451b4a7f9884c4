#include "platform/echo.h"

#include <unistd.h>

#include "platform/cp437.h"
#include "platform/output.h"
#include "platform/settings.h"
#include "platform/terminal.h"

namespace platform {

namespace {

std::string TrimBlanks(const std::string& text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}

}  // namespace

void EchoText(const std::string& cp437) {
  Settings& settings = TheSettings();
  if (settings.mode == ConsoleMode::kTerminal) return;
  std::string line = TrimBlanks(cp437);
  if (line.empty()) return;
  if (settings.mode == ConsoleMode::kMemory) {
    settings.echoed.push_back(line);
    return;
  }
  WriteAll(STDOUT_FILENO, Cp437ToUtf8(line) + "\n");
}

void EchoError(const std::string& cp437) {
  Settings& settings = TheSettings();
  std::string line = TrimBlanks(cp437);
  if (line.empty()) return;
  if (settings.mode == ConsoleMode::kTerminal) {
    ShowAfterTerminal(Cp437ToUtf8(line));
    return;
  }
  if (settings.mode == ConsoleMode::kMemory) {
    settings.echoedErrors.push_back(line);
    return;
  }
  WriteAll(STDERR_FILENO, Cp437ToUtf8(line) + "\n");
}

void ReportError(const std::string& text) {
  std::string line;
  for (unsigned char c : text) line += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  Settings& settings = TheSettings();
  if (settings.mode == ConsoleMode::kMemory) {
    settings.echoedErrors.push_back(line);
    return;
  }
  WriteAll(STDERR_FILENO, line + "\n");
}

}  // namespace platform
