#include "platform/console.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>

#include "platform/settings.h"

namespace platform {

void ChooseConsoleMode() {
  Settings& settings = TheSettings();
  if (::isatty(STDOUT_FILENO)) {
    settings.mode = ConsoleMode::kTerminal;
    settings.pauses = true;
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    SetTerminalUtf8(codeset &&
                    (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0));
  } else {
    settings.mode = ConsoleMode::kHeadless;
    settings.pauses = false;
  }
}

bool ScreenIsShown() {
  return TheSettings().mode != ConsoleMode::kHeadless;
}

}  // namespace platform
