#include "platform/cp437.h"

#include <algorithm>

namespace platform {

namespace {

// The glyph of every CP437 byte, as the PC's character generator draws it.
constexpr const char* kGlyphs[256] = {
    " ", "☺", "☻",  "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀",  "♪", "♫", "☼",       // 00
    "►", "◄", "↕",  "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟",  "↔", "▲", "▼",       // 10
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",",  "-", ".", "/",       // 20
    "0", "1", "2",  "3", "4", "5", "6", "7", "8", "9", ":", ";", "<",  "=", ">", "?",       // 30
    "@", "A", "B",  "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",  "M", "N", "O",       // 40
    "P", "Q", "R",  "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",       // 50
    "`", "a", "b",  "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",  "m", "n", "o",       // 60
    "p", "q", "r",  "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}", "~", "⌂",       // 70
    "Ç", "ü", "é",  "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î",  "ì", "Ä", "Å",       // 80
    "É", "æ", "Æ",  "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£",  "¥", "₧", "ƒ",       // 90
    "á", "í", "ó",  "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼",  "¡", "«", "»",       // A0
    "░", "▒", "▓",  "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝",  "╜", "╛", "┐",       // B0
    "└", "┴", "┬",  "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠",  "═", "╬", "╧",       // C0
    "╨", "╤", "╥",  "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄",  "▌", "▐", "▀",       // D0
    "α", "ß", "Γ",  "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞",  "φ", "ε", "∩",       // E0
    "≡", "±", "≥",  "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ",  "²", "■", "\u00A0",  // F0
};

}  // namespace

const char* Cp437Glyph(unsigned char c) {
  return kGlyphs[c];
}

void AppendUtf8(std::string& out, std::string_view cp437) {
  // Printable ASCII is its own glyph: runs of it go in whole.
  auto same = [](unsigned char c) { return c >= 0x20 && c < 0x7F; };
  std::size_t from = 0;
  while (from < cp437.size()) {
    std::size_t end = from;
    while (end < cp437.size() && same(static_cast<unsigned char>(cp437[end]))) ++end;
    out.append(cp437.data() + from, end - from);
    if (end < cp437.size()) out += kGlyphs[static_cast<unsigned char>(cp437[end++])];
    from = end;
  }
}

std::string Cp437ToUtf8(const std::string& cp437) {
  std::string out;
  out.reserve(cp437.size());
  AppendUtf8(out, cp437);
  return out;
}

namespace {

// The one filter: every byte that the test picks becomes "?".
template <typename Picked>
std::string QuestionMarksFor(std::string text, Picked picked) {
  // Written to every byte, without a branch, so the loop can go many bytes at a time.
  for (char& c : text) c = picked(static_cast<unsigned char>(c)) ? '?' : c;
  return text;
}

}  // namespace

std::string ControlsAsQuestionMarks(std::string text) {
  return QuestionMarksFor(std::move(text), [](unsigned char c) { return c < 0x20; });
}

const std::string& ControlsAsQuestionMarks(const std::string& text, std::string& room) {
  // The least byte, a reduction the compiler does many bytes at a time.
  unsigned char least = 0xFF;
  for (char c : text) least = std::min(least, static_cast<unsigned char>(c));
  if (least >= 0x20) return text;
  room.assign(text);
  for (char& c : room) c = static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return room;
}

std::string TerminalSafe(std::string text, bool keepLineFeeds) {
  return QuestionMarksFor(std::move(text), [keepLineFeeds](unsigned char c) {
    return (c < 0x20 && !(keepLineFeeds && c == '\n')) || c == 0x7F;
  });
}

}  // namespace platform
