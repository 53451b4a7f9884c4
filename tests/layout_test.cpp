// The source tree's layout: each folder of src/ includes only folders below
// it, so that no two folders depend on each other, the posting folder draws
// nothing, and no file grows past 400 lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Lower folders first; a folder may include only folders of a lower rank.
const std::map<std::string, int> kRank = {{"platform", 0},  {"files", 1},  {"toolkit", 2},
                                          {"text", 3},      {"screen", 3}, {"messages", 4},
                                          {"birthdays", 5}, {"run", 6}};

TEST(Layout, FoldersIncludeOnlyFoldersBelowThem) {
  const fs::path src = fs::path(CANDELA_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    if (relative.begin() == relative.end() || std::next(relative.begin()) == relative.end())
      continue;  // main.cpp may include anything
    const std::string folder = relative.begin()->string();
    ASSERT_TRUE(kRank.count(folder)) << "a folder with no place in the layout: " << folder;
    std::ifstream in(entry.path());
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
      ++lines;
      if (line.rfind("#include \"", 0) != 0) continue;
      const std::string target = line.substr(10, line.find('/', 10) - 10);
      if (target == folder) continue;
      ASSERT_TRUE(kRank.count(target)) << relative << ": " << line;
      EXPECT_LT(kRank.at(target), kRank.at(folder)) << relative << " includes " << target;
      // Posting draws nothing: its callers show what it returns.
      if (folder == "messages") {
        EXPECT_TRUE(target != "toolkit" && target != "screen")
            << relative << " includes " << target;
      }
    }
    EXPECT_LE(lines, 400) << relative;
    ++files;
  }
  EXPECT_GT(files, 50);
}

}  // namespace
