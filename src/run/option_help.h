// What the program says about its command line: the help, the version, and
// the hint after a usage error. Plain ASCII, or UTF-8 for the version's ß.
#pragma once

#include <string>

namespace candela {

// The usage, one line per option, the environment and the exit statuses.
std::string HelpText();
// "CANDELA v1.04ß", then the copyright, the licence and the warranty, each
// line with its end.
std::string VersionText();
// The two lines of a usage error: "candela: " + reason, then the hint.
std::string UsageErrorText(const std::string& reason);

}  // namespace candela
