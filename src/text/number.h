// Numbers read from the start of a text.
#pragma once

#include <string>
#include <string_view>

namespace candela {

// The number a text begins with: leading blanks skipped, an optional sign,
// digits and an optional fraction; 0 when there are no digits.
// Taken as a view, so that the parts of dates are read in place.
double ReadNumber(std::string_view text);

}  // namespace candela
