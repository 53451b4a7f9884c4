// The case-insensitive lookup in a directory of many names: the names are
// read once and kept, however many there are, and the run's own files are
// seen among them.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "files/dos_path.h"
#include "files/file.h"
#include "files/text_file.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteBytes;

// More names than the lookup ever kept before it kept their hashes.
constexpr int kManyNames = 40000;

// dir/Msgs with kManyNames empty files "N0000001.OLD" on (links of one file,
// quick to make) and the named files besides.
fs::path ManyNames(const TempDir& dir, std::initializer_list<const char*> names) {
  const fs::path msgs = dir / "Msgs";
  const fs::path first = msgs / "N0000001.OLD";
  WriteBytes(first, "");
  for (int n = 2; n <= kManyNames; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "N%07d.OLD", n);
    EXPECT_EQ(::link(first.c_str(), (msgs / name).c_str()), 0) << name;
  }
  for (const char* name : names) WriteBytes(msgs / name, name);
  return msgs;
}

// Of the names in dir alike to name but for letter case, the first the
// directory gives.
std::string FirstAlike(const fs::path& dir, const std::string& name) {
  DIR* d = ::opendir(dir.c_str());
  std::string first;
  while (dirent* entry = d ? ::readdir(d) : nullptr) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      first = entry->d_name;
      break;
    }
  }
  if (d) ::closedir(d);
  return first;
}

TEST(HostPathAmongManyNames, EveryLetterCaseIsFound) {
  TempDir dir;
  const fs::path msgs = ManyNames(dir, {"Mixed.Txt", "a.txt", "A.TXT", "00001.MES"});
  const std::string asked = dir.str() + "\\MSGS\\";
  struct Case {
    const char* asked;
    std::string found;
  } cases[] = {
      {"MIXED.TXT", "Mixed.Txt"},
      {"mixed.txt", "Mixed.Txt"},
      {"Mixed.Txt", "Mixed.Txt"},
      {"00001.mes", "00001.MES"},
      {"n0012345.old", "N0012345.OLD"},
      // Of names alike, the one spelt as asked, else the first read.
      {"a.txt", "a.txt"},
      {"A.TXT", "A.TXT"},
      {"A.Txt", FirstAlike(msgs, "a.txt")},
      // A name that is not there stays as written.
      {"00002.MES", "00002.MES"},
      {"N0040001.OLD", "N0040001.OLD"},
  };
  // The first round reads the names, the second is told by those kept.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      EXPECT_EQ(files::HostPath(asked + c.asked), (msgs / c.found).string())
          << c.asked << ", round " << round;
    }
  }
}

TEST(HostPathAmongManyNames, TheNamesAreKeptAndNotReadThroughEachTime) {
  TempDir dir;
  const fs::path msgs = ManyNames(dir, {"a.txt", "A.TXT"});
  const std::string asked = dir.str() + "\\MSGS\\";
  // A name that is not there has the directory's names read and kept.
  ASSERT_EQ(files::HostPath(asked + "00001.MES"), (msgs / "00001.MES").string());
  // A name someone else makes since is not among them: the lookup after
  // told it from the names kept, without the directory.
  WriteBytes(msgs / "Other.Txt", "x");
  EXPECT_EQ(files::HostPath(asked + "OTHER.TXT"), (msgs / "OTHER.TXT").string());
  // The names the run makes and deletes itself are.
  files::TextWriter writer = files::CreateTextWriter(asked + "Made.Txt");
  files::CloseTextWriter(writer);
  EXPECT_EQ(files::HostPath(asked + "MADE.TXT"), (msgs / "Made.Txt").string());
  files::DeleteFile(asked + "made.txt");
  EXPECT_EQ(files::HostPath(asked + "MADE.TXT"), (msgs / "MADE.TXT").string());
  // Of two names alike, the one left when the run deletes the first.
  const std::string first = FirstAlike(msgs, "a.txt");
  ASSERT_EQ(files::HostPath(asked + "A.Txt"), (msgs / first).string());
  files::DeleteFile(asked + first);
  EXPECT_EQ(files::HostPath(asked + "A.Txt"),
            (msgs / (first == "a.txt" ? "A.TXT" : "a.txt")).string());
  // Forgotten, the names are read anew.
  files::ForgetLookups();
  EXPECT_EQ(files::HostPath(asked + "OTHER.TXT"), (msgs / "Other.Txt").string());
  // And a directory put in place of the one read is read again.
  fs::rename(msgs, dir / "Gone");
  WriteBytes(msgs / "other.txt", "y");
  EXPECT_EQ(files::HostPath(asked + "OTHER.TXT"), (msgs / "other.txt").string());
}

// Many names made and some of them deleted again by the run: each lookup
// after tells which are there.
TEST(HostPath, TheRunsOwnNamesStayTrueHoweverManyItMakes) {
  TempDir dir;
  WriteBytes(dir / "Msgs" / "Readme.Txt", "x");
  const std::string asked = dir.str() + "\\MSGS\\";
  ASSERT_EQ(files::HostPath(asked + "README.TXT"), (dir / "Msgs" / "Readme.Txt").string());
  constexpr int kMade = 1300;
  auto name = [](int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%05d.Mes", n);
    return std::string(text);
  };
  for (int n = 1; n <= kMade; ++n) {
    files::File file = files::OpenFile(asked + name(n), files::OpenMode::kCreateNew);
  }
  for (int n = 3; n <= kMade; n += 3) files::DeleteFile(asked + name(n));
  for (int n = 1; n <= kMade; n += 7) {
    std::string upper = name(n);
    upper.replace(upper.size() - 3, 3, "MES");
    const bool kept = n % 3 != 0;
    EXPECT_EQ(files::HostPath(asked + upper), (dir / "Msgs" / (kept ? name(n) : upper)).string())
        << upper;
  }
}

}  // namespace
