// The DOS path lookup's letter case, letter by letter: every ASCII letter
// is found in its other case, and no other byte is.
#include <gtest/gtest.h>

#include "files/dos_path.h"
#include "test_support.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteBytes;

TEST(DosPath, EveryLetterIsFoundInItsOtherCaseAndNothingElseIs) {
  testing_support::PinMoment(1996, 3, 15);
  TempDir dir;
  // The directory's names are read once a run: all of them are there first.
  for (char lower = 'a'; lower <= 'z'; ++lower) {
    const char upper = static_cast<char>(lower - 'a' + 'A');
    // Lower case on disk, to be asked in upper case; and the other way round.
    WriteBytes(dir / (std::string("l") + lower + ".mes"), "");
    WriteBytes(dir / (std::string("U") + upper + ".MES"), "");
  }
  // Bytes 20h apart that are no letters are other names: @ and `, [ and {,
  // ^ and ~, and the CP437 letters of the upper half.
  const std::pair<std::string, std::string> others[] = {
      {"x@", "x`"}, {"x[", "x{"}, {"x^", "x~"}, {"x\x81", "x\xA1"}};
  for (const auto& [onDisk, asked] : others) WriteBytes(dir / onDisk, "");
  for (char lower = 'a'; lower <= 'z'; ++lower) {
    const char upper = static_cast<char>(lower - 'a' + 'A');
    EXPECT_EQ(files::HostPath(dir.str() + "\\L" + upper + ".MES"),
              (dir / (std::string("l") + lower + ".mes")).string());
    EXPECT_EQ(files::HostPath(dir.str() + "\\u" + lower + ".mes"),
              (dir / (std::string("U") + upper + ".MES")).string());
  }
  for (const auto& [onDisk, asked] : others)
    EXPECT_EQ(files::HostPath(dir.str() + "\\" + asked), (dir / asked).string()) << asked;
}

}  // namespace
