// Numbers read from the start of a text.
#pragma once

#include <string>

namespace candela {

// The number a text begins with: leading blanks skipped, an optional sign,
// digits and an optional fraction; 0 when there are no digits.
double ReadNumber(const std::string& text);

}  // namespace candela
