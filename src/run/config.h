// The host's and the program's configuration files, and the environment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/candela.h"

namespace candela {

// An environment variable's value; empty when it is not set.
std::string EnvironmentValue(const char* name);
// What GTPATH or PVKPATH names, with an example, for a sysop who has not
// set it: "the host's directory, e.g. GTPATH=/srv/bbs/gt (see candela(1))".
std::string VariableHint(const std::string& name);

// The UTF-8 byte-order mark that some editors put before a file's first
// line: a line of candela.cfg that begins with it is read without it.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The users the sysop leaves out, in PVKPATH; the file may be missing.
inline const std::string kLeftOutFileName = "candela.skip";

// sysop.bbs files of more lines than this carry a board-name line.
inline constexpr long kShortSysopLines = 417;

// The lines of a text file, read to its end as the configuration readers read them.
long CountLines(const std::string& dosPath);

// The message areas candela.cfg names: the greeting area, the listing area
// (an empty one is none).
std::vector<std::string> ConfiguredAreas(const RunSettings& settings);

// gt.cnf: hostLrSetting.
void ReadHostSettings(RunSettings& settings);
// candela.cfg, candela.skip, SCHEDULE.BBS, sysop.bbs and NODELIST.BBS, in
// this order.
void ReadConfiguration(RunSettings& settings);

// The parts of ReadConfiguration, for the configuration check.
// candela.cfg: the five values.
void ReadProgramConfiguration(RunSettings& settings);
// candela.skip: leftOut, none when the file is not there. Returns whether it is.
bool ReadLeftOut(RunSettings& settings);
// SCHEDULE.BBS: nodeAddress.
void ReadSchedule(RunSettings& settings);
// sysop.bbs and NODELIST.BBS: boardName and sysopName.
void ReadBoardAndSysop(RunSettings& settings);

}  // namespace candela
