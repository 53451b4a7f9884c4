// Name capitalisation and wildcard search.
#pragma once

#include <string>

namespace candela {

// Lower case, trimmed, a capital after each separator; "Mc" at the start.
std::string ProperCase(const std::string& text);

// Position (from 1) of the first match of pattern in text at or after start;
// 0 when there is none. "?" any, "#" a digit, "!" a letter or "@", "\" quotes.
int FindPattern(int start, const std::string& text, const std::string& pattern);

}  // namespace candela
