// The texts of the two kinds of message, built whole in memory: CP437 lines,
// each ended by CR LF, the first one the message's opening line.
#pragma once

#include <string>

#include "run/candela.h"

namespace candela {

// The birthday greeting: 15 lines, with todayLong and boardName.
std::string GreetingText(const RunSettings& settings, const std::string& openingLine,
                         const std::string& versionText);

// The sysop's listing: the banner, the heading and every line of the birthday
// table programDir + "\msg2sys.lst", copied unchanged.
std::string ListingText(const RunSettings& settings, const std::string& openingLine,
                        const std::string& versionText);

}  // namespace candela
