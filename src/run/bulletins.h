// The plain and the colour birthday bulletins.
#pragma once

#include "run/candela.h"

namespace candela {

// Turns the listing report into the two bulletins in bulletinDir.
void WriteBulletins(const RunSettings& settings);

}  // namespace candela
