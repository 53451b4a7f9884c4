// Name capitalisation and wildcard search over single-byte PC text; only the
// ASCII letters change case.
#include "text/mixed.h"

#include "text/trim.h"

namespace candela {

namespace {

char ToLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsSeparator(char c) {
  return c == ' ' || c == '-' || c == '\'' || c == '.' || c == '(' || c == '"';
}

// Whether the pattern matches the text from index at on, one character per item.
bool MatchesAt(std::string_view text, std::size_t at, std::string_view pattern) {
  std::size_t t = at;
  for (std::size_t p = 0; p < pattern.size(); ++p, ++t) {
    if (t >= text.size()) return false;
    unsigned char c = static_cast<unsigned char>(text[t]);
    switch (pattern[p]) {
      case '\\':
        if (++p >= pattern.size()) return false;  // a trailing backslash matches nothing
        if (text[t] != pattern[p]) return false;
        break;
      case '?':
        break;
      case '#':
        if (c < '0' || c > '9') return false;
        break;
      case '!':
        if (!((c >= 64 && c <= 90) || (c >= 97 && c <= 122))) return false;
        break;
      default:
        if (text[t] != pattern[p]) return false;
    }
  }
  return true;
}

}  // namespace

std::string ProperCase(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = ToLower(c);
  std::string result = Trim(lower);
  bool capitalise = true;
  for (char& c : result) {
    if (IsSeparator(c)) {
      capitalise = true;
    } else if (capitalise) {
      c = ToUpper(c);
      capitalise = false;
    }
  }
  if (result.size() > 2 && result.compare(0, 2, "Mc") == 0) result[2] = ToUpper(result[2]);
  return result;
}

int FindPattern(int start, std::string_view text, std::string_view pattern) {
  if (text.empty() || pattern.empty()) return 0;
  // A start below 1 searches from the first character.
  std::size_t first = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
  // A pattern that begins with a plain character can only match where that
  // character stands: the other places are passed over without a try.
  const char lead = pattern[0];
  const bool plain = lead != '\\' && lead != '?' && lead != '#' && lead != '!';
  for (std::size_t i = first; i < text.size(); ++i) {
    if (plain && text[i] != lead) continue;
    if (MatchesAt(text, i, pattern)) return static_cast<int>(i + 1);
  }
  return 0;
}

}  // namespace candela
