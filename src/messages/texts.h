// The texts of the two kinds of message, built whole in memory from the
// values they print: CP437 lines, each ended by CR LF. A message's text is
// its opening line, then its body; a run's greetings share one body.
#pragma once

#include <string>
#include <vector>

namespace candela {

// All of the birthday greeting after its opening line: 14 lines, with the
// day in words and the board's name; signed with the year.
std::string GreetingBody(const std::string& todayLong, const std::string& boardName,
                         const std::string& versionText, int year);

// All of the sysop's listing after its opening line: the banner, the heading
// and the birthday table's lines; signed with the year.
std::string ListingBody(const std::vector<std::string>& tableLines, const std::string& versionText,
                        int year);

}  // namespace candela
