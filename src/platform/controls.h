// The platform's controls: plain values through which main (the console it
// picked) and the tests (a pinned moment, a console in memory) steer the
// platform layer. They are not the run's settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/time.h"

namespace platform {

enum class ConsoleMode {
  kMemory,    // tests: nothing is drawn or printed; echo lines are collected
  kHeadless,  // cron: plain lines on standard output, no escape sequences
  kTerminal,  // a terminal: the cell screen is drawn with ANSI sequences
};

struct Controls {
  ConsoleMode mode = ConsoleMode::kMemory;
  // When set, every read of the date and time gives this moment.
  std::optional<DateTime> fixedNow;
  // Whether pauses really wait; terminal mode turns them on.
  bool pauses = false;
  // In memory mode: the lines headless mode would print, and the start-up
  // error lines it would send to standard error.
  std::vector<std::string> echoed;
  std::vector<std::string> echoedErrors;
  int beeps = 0;
  // How long a post waits for another poster's lock on a control file.
  int lockWaitMs = 30000;
};

Controls& TheControls();

// Back to the defaults of a test: memory console, real time, no pauses, and a
// blank screen.
void ResetForTest();

}  // namespace platform
