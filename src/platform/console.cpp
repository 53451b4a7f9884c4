#include "platform/console.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/controls.h"
#include "platform/screen.h"

namespace platform {

void ChooseConsoleMode() {
  Controls& controls = TheControls();
  // A terminal that cannot take the escape sequences is written to as a log.
  const char* term = std::getenv("TERM");
  const bool drawable = term && *term && std::strcmp(term, "dumb") != 0;
  if (drawable && ::isatty(STDOUT_FILENO)) {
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
