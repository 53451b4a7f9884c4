/*
 * Builds the texts that answer a command line: the help, the version and the message for a usage
 * error. Each function returns the whole text with its line ends and prints nothing, so the caller
 * chooses where it goes.
 */
#include "run/option_help.h"

#include "platform/cp437.h"
#include "run/candela.h"

namespace candela {

// Written out by hand, not made from the option table: a new option, another limit or another file
// name has to be changed here as well. The ranges repeat those of options.cpp, 1980 to 2099 for
// the year and 31 for both counts of days, and the options stand in the order of kOptionNames.
std::string HelpText() {
  return "Usage: candela [OPTION]...\n"
         "Posts today's birthday greetings and the sysop's birthday listing into a GT\n"
         "board's message base and writes the birthday bulletins. With no option it does\n"
         "the nightly run.\n"
         "\n"
         "Options:\n"
         "      --check              test the configuration: one line per check,\n"
         "                           nothing written\n"
         "      --dry-run            show what a run would post and list, nothing\n"
         "                           written\n"
         "      --date=YYYY-MM-DD    act as if today were that day (1980-01-01 to\n"
         "                           2099-12-31), to make up for a night that was missed\n"
         "      --catch-up=N         make the nights of the last N days (1 to 31), today\n"
         "                           the last; a night posted before is passed over\n"
         "      --again              post again what the message base holds already\n"
         "      --upcoming=N         also write a bulletin of the birthdays of the next\n"
         "                           N days (1 to 31)\n"
         "      --upcoming-name=NAME base name of that bulletin, 1 to 8 characters\n"
         "                           (default: upcoming; only with --upcoming)\n"
         "      --help               show this help and end\n"
         "      --version            show the version and end\n"
         "\n"
         "An option's name may be shortened to any beginning that no other option has.\n"
         "\n"
         "Environment:\n"
         "  GTPATH   the host's home directory: gt.cnf, SCHEDULE.BBS, sysop.bbs,\n"
         "           NODELIST.BBS, _user.ctl\n"
         "  PVKPATH  CANDELA's own directory, writable by its owner alone: candela.cfg,\n"
         "           candela.skip (the users never greeted, if any), the run's scratch\n"
         "           files and the undo record candela.undo\n"
         "\n"
         "Exit status:\n"
         "  0      the run completed (--check: a run would complete)\n"
         "  1      GTPATH or PVKPATH is missing, PVKPATH or a file read there is not\n"
         "         private, a file could not be read or written, or another run is\n"
         "         using PVKPATH (--check: a run would stop)\n"
         "  2      the command line is not usable\n"
         "  128+N  stopped by signal N\n";
}

// Only the version needs converting, as the rest is ASCII: its ß is the single byte E1h in code
// page 437 and two bytes, C3h 9Fh, in UTF-8.
std::string VersionText() {
  return "CANDELA v" + platform::Cp437ToUtf8(kVersionText) +
         "\n"
         "Copyright (C) 2026 The CANDELA developers.\n"
         "License: MIT <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// The reason is put in as it is, so it should come without a line end or the program's name. For
// the argument -x, ParseOptions gives "unrecognized option '-x'", and the first line becomes
// "candela: unrecognized option '-x'".
std::string UsageErrorText(const std::string& reason) {
  return "candela: " + reason + "\nTry 'candela --help' for more information.\n";
}

}  // namespace candela
