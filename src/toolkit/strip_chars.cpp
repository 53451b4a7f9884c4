// The toolkit's character filter: every character of a set taken out of a text.
#include <string>

#include "toolkit/toolkit.h"

namespace toolkit {

int StripChars(std::string& text, const std::string& set) {
  std::erase_if(text, [&set](char c) { return set.find(c) != std::string::npos; });
  return static_cast<int>(text.size());
}

}  // namespace toolkit
