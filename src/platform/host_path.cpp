// The host path of a DOS path: backslashes become slashes, and each
// component missing under its exact name is looked up case-insensitively.
#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/files.h"

namespace platform {

namespace {

bool SameIgnoringCase(const std::string& a, const char* b) {
  std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool Exists(const std::string& hostPath) {
  struct stat st {};
  return ::lstat(hostPath.c_str(), &st) == 0;
}

// The entry of dir whose name equals name but for letter case, or name itself.
std::string FindEntry(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* entry = ::readdir(d)) {
    if (SameIgnoringCase(name, entry->d_name)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string HostPath(const std::string& dosPath) {
  std::string path = dosPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return ".";
  // A path the system cannot take needs no search: opening it says "Path not found".
  if (path.size() >= PATH_MAX) return path;
  // A path that exists as written needs no search: the usual case, one call.
  if (Exists(path)) return path;
  // Otherwise component by component from the left, each one whatever its
  // case; once one is found under no name, the rest is taken as written.
  std::string result;
  std::size_t from = 0;
  if (path[0] == '/') {
    result = "/";
    from = 1;
  }
  bool searching = true;
  while (from <= path.size()) {
    std::size_t slash = path.find('/', from);
    if (slash == std::string::npos) slash = path.size();
    std::string name = path.substr(from, slash - from);
    from = slash + 1;
    if (name.empty()) continue;
    std::string dir = result;
    if (!result.empty() && result.back() != '/') result += '/';
    if (!searching || name == "." || name == "..") {
      result += name;
      continue;
    }
    std::size_t mark = result.size();
    result += name;
    if (Exists(result)) continue;
    std::string found = FindEntry(dir, name);
    result.replace(mark, std::string::npos, found);
    if (found == name) searching = false;
  }
  return result.empty() ? "." : result;
}

std::string ShownPath(const std::string& dosPath) {
  std::string path = HostPath(dosPath);
  if (path.size() < PATH_MAX) return path;
  return path.substr(0, 64) + "... (" + std::to_string(path.size()) + " bytes)";
}

}  // namespace platform
