// The users the sysop leaves out (candela.skip): never greeted and never
// named in a bulletin, whatever the filter; the birthday table still lists
// them, as not greeted.
#pragma once

#include <string>
#include <vector>

namespace candela {

struct LeftOut {
  // A name as its line holds it, trimmed, and the number of that line.
  struct Name {
    std::string text;
    int line = 0;
  };
  std::vector<Name> names;        // in file order
  std::vector<std::string> keys;  // NameKey of each name, sorted, for the lookups
};

// A name as names are compared: blanks and tabs trimmed at both ends, ASCII
// letters in lower case (other bytes as they are).
std::string NameKey(const std::string& name);

// The names of a text file's lines: a blank line names nobody, and neither
// does a comment, a line whose first character after blanks is "#".
LeftOut LeftOutOf(const std::vector<std::string>& lines);

// Whether the user of this name (as the user file gives it) is left out.
bool IsLeftOut(const LeftOut& leftOut, const std::string& userName);

}  // namespace candela
