// The run-wide values and the run sequence.
#pragma once

#include <string>

namespace candela {

struct RunSettings {
  // Today, taken once at start-up.
  std::string todayDay;    // two digits
  std::string todayMonth;  // two digits
  std::string todayYear2;  // last two digits of the year
  std::string todayYear;   // four digits
  std::string todayShort;  // DD/MM/YY
  std::string todayLong;   // the date in words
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
  // The number of the message last posted.
  float messageNumber = 0;
};

// "1.04" and the byte E1h.
inline const std::string kVersionText = "1.04\xE1";

// Sets the date fields, versionText and statusAttr from today's date.
void SetDateValues(RunSettings& settings);

struct Options;

// The whole run, from the environment checks to the closing screen, as the
// options ask (a dry run writes nothing). Returns the exit status; fatal
// errors and signals are reported and mapped here.
int RunCandela(const Options& options);

}  // namespace candela
