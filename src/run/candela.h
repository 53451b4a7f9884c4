// The run-wide values and the run sequence.
#pragma once

#include <string>

#include "birthdays/left_out.h"
#include "text/today.h"

namespace candela {

struct RunSettings {
  // The day the run works for, taken once at start-up.
  Today today;
  std::string versionText;
  int statusAttr = 0;
  // From the environment.
  std::string hostDir;     // GTPATH
  std::string programDir;  // PVKPATH
  // From the configuration files.
  std::string hostLrSetting;
  std::string listingAreaDir;
  std::string greetingAreaDir;
  std::string bulletinDir;
  std::string bulletinName;
  std::string greetingFilter;
  std::string nodeAddress;
  std::string boardName;
  std::string sysopName;
  // From candela.skip, when there is one.
  LeftOut leftOut;
};

// "1.04" and the byte E1h.
inline const std::string kVersionText = "1.04\xE1";

// The day's values, versionText and statusAttr.
void SetDateValues(RunSettings& settings, const platform::CalendarDay& day);

struct Options;

// The day a run works for: --date's, else the clock's, read once.
platform::CalendarDay RunDay(const Options& options);

// The whole run, from the environment checks to the closing screen, as the
// options ask (a dry run writes nothing). Returns the exit status; fatal
// errors and signals are reported and mapped here.
int RunCandela(const Options& options);

}  // namespace candela
