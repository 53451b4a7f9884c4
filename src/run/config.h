// The host's and the program's configuration files.
#pragma once

#include "run/candela.h"

namespace candela {

// gt.cnf: hostLrSetting.
void ReadHostSettings(RunSettings& settings);
// candela.cfg, SCHEDULE.BBS, sysop.bbs and NODELIST.BBS, in this order.
void ReadConfiguration(RunSettings& settings);

}  // namespace candela
