#include "text/number.h"

#include <algorithm>
#include <cstdint>

namespace candela {

double ReadNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t firstDigit = i;
  // Up to 15 digits the running value is a whole number below 2^53, which a
  // double holds exactly at every step: kept as an integer, the result is the
  // same and far cheaper. Digits beyond go on in double precision, rounded at
  // each step as before.
  std::uint64_t whole = 0;
  for (const std::size_t wholeEnd = std::min(text.size(), i + 15); i < wholeEnd; ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
    if (digit > 9) break;
    whole = whole * 10 + digit;
  }
  double value = static_cast<double>(whole);
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
  }
  bool digits = i > firstDigit;
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) {
      value += (text[i] - '0') * scale;
      digits = true;
    }
  }
  if (!digits) return 0;
  return negative ? -value : value;
}

}  // namespace candela
