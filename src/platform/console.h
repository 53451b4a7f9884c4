// What shows the cell screen: a terminal, plain lines for a log, or nothing.
#pragma once

#include "platform/echo.h"
#include "platform/terminal.h"

namespace platform {

// Picks terminal mode when standard output is a terminal that takes escape
// sequences (TERM neither dumb, empty nor unset) and is 80 x 25 or larger,
// headless otherwise; a terminal too small is named on standard error.
void ChooseConsoleMode();

// False in headless mode, where nobody ever sees the cell screen: work that
// only draws on it may be left out there.
bool ScreenIsShown();

// True when whatever shows the cell screen has sent every change made to it
// (always, outside terminal mode): a line rewritten faster than the terminal
// is sent need only be written again once the last one has gone out.
bool ScreenCaughtUp();

}  // namespace platform
