// Line centring for text files of a fixed width.
#pragma once

#include <string>

namespace candela {

// Exactly width characters with text centred (the odd blank after it), or the
// first width characters of a text that is not shorter than width. A width
// of 0 or less gives the empty text.
std::string CentreText(const std::string& text, int width);

}  // namespace candela
