/*
 * Traces a DOS path back to the setting it came from, so that an error can name it. ProblemText
 * asks OriginOf only when the error carries no origin of its own. OriginOf goes through one table
 * twice: first for the length of the longest directory that holds the path, then for the label of
 * each setting of that length.
 */
#include "run/origins.h"

#include <algorithm>

namespace candela {

namespace {

struct Origin {
  const std::string& dir;
  const char* said;
};

// Whether the path was built in dir: dir itself, or dir + "\" + a name.
bool BuiltIn(const std::string& dosPath, const std::string& dir) {
  // An empty dir would match the start of every path, so a setting not yet filled in is refused
  // here.
  if (dir.empty() || dosPath.compare(0, dir.size(), dir) != 0) return false;
  // The next character must end the name: C:\GT holds C:\GT\A but not C:\GTX.
  return dosPath.size() == dir.size() || dosPath[dir.size()] == '\\';
}

}  // namespace

std::string OriginOf(const RunSettings& settings, const std::string& dosPath) {
  const Origin origins[] = {
      {settings.listingAreaDir, "candela.cfg line 1: the listing area"},
      {settings.greetingAreaDir, "candela.cfg line 2: the greeting area"},
      {settings.bulletinDir, "candela.cfg line 3: the bulletin directory"},
      {settings.hostLrSetting, "gt.cnf: LR"},
      {settings.hostDir, "GTPATH"},
      {settings.programDir, "PVKPATH"},
  };
  std::size_t longest = 0;
  for (const Origin& origin : origins) {
    if (BuiltIn(dosPath, origin.dir)) longest = std::max(longest, origin.dir.size());
  }
  std::string said;
  for (const Origin& origin : origins) {
    if (longest == 0 || origin.dir.size() != longest || !BuiltIn(dosPath, origin.dir)) continue;
    said += (said.empty() ? "" : ", ") + std::string(origin.said);
  }
  return said;
}

std::string ProblemText(const RunSettings& settings, const files::FatalError& error) {
  files::FatalError told = error;
  if (told.origin.empty()) told.origin = OriginOf(settings, error.path);
  return files::ErrorText(told);
}

}  // namespace candela
