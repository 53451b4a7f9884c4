// The plain and the colour birthday bulletins.
#pragma once

#include <string>
#include <vector>

#include "run/candela.h"

namespace candela {

// The two bulletins in bulletinDir, naming the greeted users: the listing
// report's lines as the scan made them, never read back from its file.
void WriteBulletins(const RunSettings& settings, const std::vector<std::string>& names);

}  // namespace candela
