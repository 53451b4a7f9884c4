// The toolkit's character filter: every character of a set taken out of a text.
#include <string>

#include "toolkit/toolkit.h"

namespace toolkit {

int StripChars(std::string& text, const std::string& set) {
  // One look per character, however long the set.
  bool taken[256] = {};
  for (char c : set) taken[static_cast<unsigned char>(c)] = true;
  std::erase_if(text, [&taken](char c) { return taken[static_cast<unsigned char>(c)]; });
  return static_cast<int>(text.size());
}

}  // namespace toolkit
