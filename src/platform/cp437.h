// CP437 to UTF-8, with the graphic glyphs of the control range.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The UTF-8 form of one CP437 byte as the PC shows it (01h is a smiling face,
// 1Ah an arrow): never a control character.
const char* Cp437Glyph(unsigned char c);

std::string Cp437ToUtf8(const std::string& cp437);
// The same, added to the end of out.
void AppendUtf8(std::string& out, std::string_view cp437);

// The text with every control byte (below 20h) written as "?": what comes
// from outside must never break a line, end a file (1Ah) or forge a
// message's opening line (18h) where it is written.
std::string ControlsAsQuestionMarks(std::string text);
// The same without a new string: text itself when it has no control byte,
// else its filtered copy in room, which keeps its size from one call to the next.
const std::string& ControlsAsQuestionMarks(const std::string& text, std::string& room);
// The same for text bound for a terminal, where DEL goes as "?" too; line
// feeds are kept when asked for.
std::string TerminalSafe(std::string text, bool keepLineFeeds = false);

}  // namespace platform
