// What a directory tree holds, to show that a run left it as it was: every
// entry's kind, permission bits and bytes, by its path below the root.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "test_support.h"

namespace testing_support {

inline std::map<std::string, std::string> TreeSnapshot(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    fs::file_status status = entry.symlink_status();
    std::string what = std::to_string(static_cast<int>(status.permissions())) + " ";
    if (fs::is_symlink(status)) {
      what += "link to " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_directory(status)) {
      what += "directory";
    } else if (fs::is_regular_file(status)) {
      what += "file " + ReadBytes(entry.path());
    } else {
      what += "other";
    }
    tree[fs::relative(entry.path(), root).string()] = what;
  }
  return tree;
}

}  // namespace testing_support
