// The texts of the two kinds of message, built whole in memory from the
// values they print: CP437 lines, each ended by CR LF, the first one the
// message's opening line.
#pragma once

#include <string>
#include <vector>

namespace candela {

// The birthday greeting: 15 lines, with today's date in words and the board's name.
std::string GreetingText(const std::string& openingLine, const std::string& todayLong,
                         const std::string& boardName, const std::string& versionText);

// The sysop's listing: the banner, the heading and the birthday table's lines,
// copied unchanged.
std::string ListingText(const std::string& openingLine, const std::vector<std::string>& tableLines,
                        const std::string& versionText);

}  // namespace candela
