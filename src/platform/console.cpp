#include "platform/console.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/controls.h"
#include "platform/plain_text.h"
#include "platform/screen.h"

namespace platform {

namespace {

// Whether the terminal is too small for the screen, which would be cut: it is
// then written to as a log, and standard error says why. The size is taken
// once, here; a terminal made smaller later shows the screen cut.
bool TooSmall() {
  int rows = 0, cols = 0;
  if (!TerminalSize(rows, cols) || (rows >= kRows && cols >= kCols)) return false;
  WritePlainError("candela: the terminal is " + std::to_string(cols) + " x " +
                  std::to_string(rows) + "; the status screen needs " + std::to_string(kCols) +
                  " x " + std::to_string(kRows) + ": plain lines instead\n");
  return true;
}

}  // namespace

void ChooseConsoleMode() {
  Controls& controls = TheControls();
  // A terminal that cannot take the escape sequences is written to as a log.
  const char* term = std::getenv("TERM");
  const bool drawable = term && *term && std::strcmp(term, "dumb") != 0;
  if (drawable && ::isatty(STDOUT_FILENO) && !TooSmall()) {
    controls.mode = ConsoleMode::kTerminal;
    controls.pauses = true;
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    SetTerminalUtf8(codeset &&
                    (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0));
  } else {
    controls.mode = ConsoleMode::kHeadless;
    controls.pauses = false;
  }
}

bool ScreenIsShown() {
  return TheControls().mode != ConsoleMode::kHeadless;
}

bool ScreenCaughtUp() {
  return TheControls().mode != ConsoleMode::kTerminal ||
         !TheScreen().changed.load(std::memory_order_relaxed);
}

}  // namespace platform
