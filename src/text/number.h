// Numbers read from the start of a text.
#pragma once

#include <string>
#include <string_view>

namespace candela {

// The number a text begins with: leading blanks skipped, an optional sign,
// digits and an optional fraction; 0 when there are no digits.
double ReadNumber(const std::string& text);
// The same on a view, for the parts of dates that the scan reads in place.
double ReadNumberIn(std::string_view text);

}  // namespace candela
