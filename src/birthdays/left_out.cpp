/*
 * Turns text lines into a sorted list of name keys and looks user names up in it; listed and asked
 * names both go through NameKey, so case and outer blanks never decide a match.
 */
#include "birthdays/left_out.h"

#include <algorithm>

namespace candela {

namespace {

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::string NameKey(const std::string& name) {
  std::size_t first = 0, end = name.size();
  while (first < end && Blank(name[first])) ++first;
  while (end > first && Blank(name[end - 1])) --end;
  std::string key = name.substr(first, end - first);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

LeftOut LeftOutOf(const std::vector<std::string>& lines) {
  LeftOut leftOut;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const std::size_t last = line.find_last_not_of(" \t");
    leftOut.names.push_back({line.substr(first, last - first + 1), static_cast<int>(i) + 1});
    leftOut.keys.push_back(NameKey(line));
  }
  // IsLeftOut's binary search needs this order; afterwards keys[i] need not belong to names[i].
  std::sort(leftOut.keys.begin(), leftOut.keys.end());
  return leftOut;
}

bool IsLeftOut(const LeftOut& leftOut, const std::string& userName) {
  if (leftOut.keys.empty()) return false;
  return std::binary_search(leftOut.keys.begin(), leftOut.keys.end(), NameKey(userName));
}

}  // namespace candela
