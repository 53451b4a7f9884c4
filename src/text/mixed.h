// Name capitalisation and wildcard search.
#pragma once

#include <string>
#include <string_view>

namespace candela {

// Lower case, trimmed, a capital after each separator; "Mc" at the start.
std::string ProperCase(const std::string& text);

// Position (from 1) of the first match of pattern in text at or after start;
// 0 when there is none. "?" any, "#" a digit, "!" a letter or "@", "\" quotes.
// Taken as views, so that a scan asks it of every birthday user's level in place.
int FindPattern(int start, std::string_view text, std::string_view pattern);

}  // namespace candela
