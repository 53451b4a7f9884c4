/*
 * Copies a text without its outer blanks; a text of blanks alone comes back empty.
 */
#include "text/trim.h"

namespace candela {

std::string Trim(const std::string& text) {
  return std::string(TrimmedView(text));
}

std::string TrimRight(const std::string& text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? "" : text.substr(0, last + 1);
}

}  // namespace candela
