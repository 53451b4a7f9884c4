// The toolkit's character filter: every character of a set taken out of a text.
#include "toolkit/toolkit.h"

namespace toolkit {

int StripChars(std::string& text, const std::string& set) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (set.find(c) == std::string::npos) kept += c;
  }
  text = std::move(kept);
  return static_cast<int>(text.size());
}

}  // namespace toolkit
