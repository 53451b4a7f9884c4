// What shows the cell screen: a terminal, plain lines for a log, or nothing.
#pragma once

#include <string>

namespace platform {

// Picks terminal mode when standard output is a terminal that takes escape
// sequences (TERM set, not empty and not "dumb"), headless otherwise.
void ChooseConsoleMode();

// False in headless mode, where nobody ever sees the cell screen: work that
// only draws on it may be left out there.
bool ScreenIsShown();

// Sends the changed cells to the terminal, at most every 20 ms unless forced.
void Present(bool force = false);

// The line a headless run prints for text put on screen (blank text prints nothing).
void EchoText(const std::string& cp437);
// The same for a start-up error text, which goes to standard error (in
// terminal mode once the terminal is given back).
void EchoError(const std::string& cp437);

// A line for standard error, whatever the mode (collected in memory mode; in
// terminal mode held until the terminal is given back). Control bytes are
// shown as "?".
void ReportError(const std::string& text);

// One BEL to the terminal; nothing in headless mode.
void Beep();

// Takes the terminal over while alive (alternate screen, cursor hidden as the
// screen says) and gives it back, colours reset and cursor shown, on every way
// out. Does nothing outside terminal mode.
struct TerminalGuard {
  TerminalGuard();
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;
};

// Puts the terminal back at once; safe to call more than once.
void RestoreTerminal();

// The bytes a render of the whole screen sends to a fresh terminal, for tests.
std::string RenderForTest(bool utf8, int termRows = 25, int termCols = 80);
// The bytes a render sends to a terminal of the given size that shows what
// the previous call sent, or nothing when fresh is set; UTF-8, for tests.
std::string RenderChangesForTest(bool fresh, int termRows = 25, int termCols = 80);

}  // namespace platform
