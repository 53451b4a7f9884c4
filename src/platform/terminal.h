// The terminal that shows the cell screen: taken over for the run and given
// back on every way out, with the screen's changes sent at most every 20 ms.
#pragma once

#include <string>

namespace platform {

// The size the terminal on standard output reports; false when it reports
// none (not a terminal, or rows or columns of 0).
bool TerminalSize(int& rows, int& cols);

// Whether the terminal takes UTF-8; otherwise CP437 bytes go as they are.
void SetTerminalUtf8(bool utf8);

// Sends the screen's changes to the terminal now (before a pause, at the
// end); between such calls they go out within 20 ms. Nothing outside
// terminal mode.
void Present();

// One BEL to the terminal; nothing in headless mode.
void Beep();

// A line for standard error (or standard output) once the sysop's own screen
// is back; nothing outside terminal mode.
void ShowAfterTerminal(const std::string& utf8Line, bool onOutput = false);

// Takes the terminal over while alive (alternate screen, no echo, cursor as
// the screen says) and gives it back, colours reset and cursor shown, on
// every way out. Does nothing outside terminal mode.
struct TerminalGuard {
  TerminalGuard();
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;
};

// Puts the terminal back at once; safe to call more than once.
void RestoreTerminal();

}  // namespace platform
