// Plain settings through which a test (or main) controls the platform layer.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// A moment of local time.
struct DateTime {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 0 = Sunday
};

enum class ConsoleMode {
  kMemory,    // tests: nothing is drawn or printed; echo lines are collected
  kHeadless,  // cron: plain lines on standard output, no escape sequences
  kTerminal,  // a terminal: the cell screen is drawn with ANSI sequences
};

struct Settings {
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

Settings& TheSettings();

// Back to the defaults of a test: memory console, real time, no pauses, and a
// blank screen.
void ResetForTest();

}  // namespace platform
