// The command line: what the sysop asked for, as plain values.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace candela {

// A day given with --date.
struct OptionDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

struct Options {
  bool help = false;
  bool version = false;
  bool check = false;                     // --check: the configuration test, nothing written
  bool dryRun = false;                    // --dry-run: the whole run's deciding, nothing written
  std::optional<OptionDate> date;         // --date=YYYY-MM-DD
  int upcomingDays = 0;                   // --upcoming=N, 0 when not asked for
  std::string upcomingName = "upcoming";  // --upcoming-name=NAME
  bool again = false;                     // --again: post what the message base holds already
  int catchUpDays = 0;                    // --catch-up=N: the nights of the last N days, 0: today's
};

// What parsing gives: the options, or the reason they are not usable
// (printed as one line with a usage hint, exit status 2).
struct ParsedOptions {
  Options options;
  std::string error;  // empty when the arguments are good
};

// The arguments after the program's name.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

}  // namespace candela
