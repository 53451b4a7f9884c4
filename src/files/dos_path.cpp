// The host path of a DOS path: backslashes become slashes, and each
// component missing under its exact name is looked up case-insensitively.
#include "files/dos_path.h"

#include <sys/stat.h>

#include <climits>
#include <string>

#include "files/directory_entries.h"
#include "files/directory_listing.h"

namespace files {

namespace {

std::string Walk(const std::string& path);

// The host path of a directory, looked up once.
std::string FoundDirectory(const std::string& path) {
  std::string known;
  if (KnownDirectory(path, known)) return known;
  std::string hostPath = Exists(path) ? path : Walk(path);
  // Only a directory that was there is kept.
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) KeepDirectory(path, hostPath);
  return hostPath;
}

// Component by component from the left, each one whatever its case; once one
// is found under no name, the rest is taken as written.
std::string Walk(const std::string& path) {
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
    std::string found;
    ReadThrough(dir, name, found);
    result.replace(mark, std::string::npos, found);
    if (found == name) searching = false;
  }
  return result.empty() ? "." : result;
}

}  // namespace

std::string SlashedPath(const std::string& dosPath) {
  std::string path = dosPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string ParentOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  const std::size_t end = hostPath.find_last_not_of('/', slash);
  return end == std::string::npos ? "/" : hostPath.substr(0, end + 1);
}

std::string HostPath(const std::string& dosPath) {
  const std::string path = SlashedPath(dosPath);
  if (path.empty()) return ".";
  // A path the system cannot take needs no search: opening it says "Path not found".
  if (path.size() >= PATH_MAX) return path;
  const std::size_t slash = path.find_last_of('/');
  const bool inDirectory = slash != std::string::npos && slash != 0;
  const std::string parent = inDirectory ? path.substr(0, slash) : "";
  const std::string name = inDirectory ? path.substr(slash + 1) : "";
  const bool dots = name == "." || name == "..";
  // In a directory looked up before whose names are kept, they tell the name
  // with one call: a name the run is about to make is not looked for twice.
  std::string kept;
  if (inDirectory && !dots && FindKeptEntry(parent, name, kept)) return kept;
  // A path that exists as written needs no search: the usual case, one call.
  if (Exists(path)) return path;
  // Otherwise its directory, looked up once per run, then the name in it
  // whatever its case, among the directory's names as read once per run.
  if (!inDirectory) return Walk(path);
  std::string dir = FoundDirectory(parent);
  if (dots) return dir + "/" + name;
  for (bool again = false;; again = true) {
    // A directory found as written gives the path already tried.
    if (dir != parent && Exists(dir + "/" + name)) return dir + "/" + name;
    std::string found;
    if (FindEntry(dir, name, found)) return dir + "/" + found;
    // The directory is not there: the name stays as written, unless the
    // directory was found before and has gone since; then it is looked for
    // once more.
    if (again || !ForgetDirectory(parent)) return dir + "/" + name;
    const std::string fresh = FoundDirectory(parent);
    if (fresh == dir) return dir + "/" + name;
    dir = fresh;
  }
}

std::string ShownPath(const std::string& dosPath) {
  std::string path = HostPath(dosPath);
  if (path.size() < PATH_MAX) return path;
  return path.substr(0, 64) + "... (" + std::to_string(path.size()) + " bytes)";
}

}  // namespace files
