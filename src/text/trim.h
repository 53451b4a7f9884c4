// Blanks trimmed from a text: only code 32, never NUL or other control bytes.
#pragma once

#include <string>
#include <string_view>

namespace candela {

// Blanks trimmed at both ends, or at the right only.
std::string Trim(const std::string& text);
std::string TrimRight(const std::string& text);
// The same as a view into the text, for tests asked of every record (and
// inline, as it is asked several times of every birthday record).
inline std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace candela
