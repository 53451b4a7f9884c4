// CP437 to UTF-8, with the graphic glyphs of the control range.
#pragma once

#include <string>

namespace platform {

// The UTF-8 form of one CP437 byte as the PC shows it (01h is a smiling face,
// 1Ah an arrow): never a control character.
const char* Cp437Glyph(unsigned char c);

std::string Cp437ToUtf8(const std::string& cp437);

}  // namespace platform
