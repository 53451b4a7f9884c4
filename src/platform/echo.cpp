/*
 * Sends status and error text where the console mode wants it: into the lists in Controls in
 * memory mode, to standard output or standard error in headless mode. In terminal mode status text
 * is dropped here and errors wait for the terminal to be given back, except those from
 * ReportError, which go out at once. Status lines gather in one shared buffer while a hold is
 * alive; errors are not held and may come out before them.
 */
#include "platform/echo.h"

#include <unistd.h>

#include "platform/controls.h"
#include "platform/cp437.h"
#include "platform/output.h"
#include "platform/terminal.h"

namespace platform {

namespace {

std::string_view TrimmedBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  // A view into the caller's text, which must outlive it.
  return text.substr(first, end - first);
}

std::string TrimBlanks(const std::string& text) {
  return std::string(TrimmedBlanks(text));
}

constexpr std::size_t kHeldRoom = 65536;

// The lines kept while an EchoHold is alive.
struct HeldLines {
  int holds = 0;
  std::string bytes;
};

HeldLines& TheHeldLines() {
  static HeldLines held;
  return held;
}

}  // namespace

EchoHold::EchoHold() {
  ++TheHeldLines().holds;
}

EchoHold::~EchoHold() {
  HeldLines& held = TheHeldLines();
  // Holds nest: with two alive, the first to end only counts down and the second writes.
  if (--held.holds > 0 || held.bytes.empty()) return;
  std::string bytes;
  // The shared buffer is emptied before the write, and its memory goes with the local string.
  bytes.swap(held.bytes);
  WriteAll(STDOUT_FILENO, bytes);
}

void EchoText(const std::string& cp437) {
  Controls& controls = TheControls();
  if (controls.mode == ConsoleMode::kTerminal) return;
  const std::string_view line = TrimmedBlanks(cp437);
  if (line.empty()) return;
  if (controls.mode == ConsoleMode::kMemory) {
    controls.echoed.emplace_back(line);
    return;
  }
  HeldLines& held = TheHeldLines();
  if (held.holds > 0) {
    // A night's status lines together: room for them at once, not grown line by line.
    if (held.bytes.capacity() < kHeldRoom) held.bytes.reserve(kHeldRoom);
    AppendUtf8(held.bytes, line);
    held.bytes += '\n';
    return;
  }
  std::string bytes;
  AppendUtf8(bytes, line);
  bytes += '\n';
  WriteAll(STDOUT_FILENO, bytes);
}

void EchoError(const std::string& cp437) {
  Controls& controls = TheControls();
  std::string line = TrimBlanks(cp437);
  if (line.empty()) return;
  if (controls.mode == ConsoleMode::kTerminal) {
    ShowAfterTerminal(Cp437ToUtf8(line));
    return;
  }
  if (controls.mode == ConsoleMode::kMemory) {
    controls.echoedErrors.push_back(line);
    return;
  }
  WriteAll(STDERR_FILENO, Cp437ToUtf8(line) + "\n");
}

namespace {

void Report(const std::string& text, bool later) {
  // Line feeds become "?" too, so one report stays one line. Unlike in EchoError, blank text is
  // still reported and nothing is converted from CP437.
  std::string line = TerminalSafe(text);
  Controls& controls = TheControls();
  if (controls.mode == ConsoleMode::kMemory) {
    controls.echoedErrors.push_back(line);
    return;
  }
  if (later && controls.mode == ConsoleMode::kTerminal) {
    ShowAfterTerminal(line);
    return;
  }
  WriteAll(STDERR_FILENO, line + "\n");
}

}  // namespace

void ReportError(const std::string& text) {
  Report(text, false);
}

void ReportErrorLater(const std::string& text) {
  Report(text, true);
}

}  // namespace platform
