// The host's and the program's configuration files.
#pragma once

#include "run/candela.h"

namespace candela {

// gt.cnf: hostLrSetting.
void ReadHostSettings(RunSettings& settings);
// candela.cfg, SCHEDULE.BBS, sysop.bbs and NODELIST.BBS, in this order.
void ReadConfiguration(RunSettings& settings);

// The parts of ReadConfiguration, for the configuration check.
// candela.cfg: the five values.
void ReadProgramConfiguration(RunSettings& settings);
// SCHEDULE.BBS: nodeAddress.
void ReadSchedule(RunSettings& settings);
// sysop.bbs and NODELIST.BBS: boardName and sysopName.
void ReadBoardAndSysop(RunSettings& settings);

}  // namespace candela
