// What shows the cell screen: a terminal, plain lines for a log, or nothing.
#pragma once

#include "platform/echo.h"
#include "platform/terminal.h"

namespace platform {

// Picks terminal mode when standard output is a terminal, headless otherwise.
void ChooseConsoleMode();

// False in headless mode, where nobody ever sees the cell screen: work that
// only draws on it may be left out there.
bool ScreenIsShown();

}  // namespace platform
