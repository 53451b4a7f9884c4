// The headless echo: the plain lines a run without a terminal prints for the
// texts it puts on screen, and the error lines of every mode.
#pragma once

#include <string>

namespace platform {

// The line a headless run prints for text put on screen, trimmed of blanks,
// in UTF-8 (blank text prints nothing; in terminal mode nothing is printed).
void EchoText(const std::string& cp437);
// While one is alive, the lines a headless run prints for texts put on
// screen are kept, and go out together in one write when the last one ends.
struct EchoHold {
  EchoHold();
  ~EchoHold();
  EchoHold(const EchoHold&) = delete;
  EchoHold& operator=(const EchoHold&) = delete;
};

// The same for a start-up error text, which goes to standard error (in
// terminal mode once the terminal is given back).
void EchoError(const std::string& cp437);

// A line for standard error, whatever the mode (collected in memory mode).
// Control bytes are shown as "?".
void ReportError(const std::string& text);
// The same for a line while the run goes on: in terminal mode it waits until
// the terminal is given back, so that it does not flash on the status screen.
void ReportErrorLater(const std::string& text);

}  // namespace platform
