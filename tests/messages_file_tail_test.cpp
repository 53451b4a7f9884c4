// Undoing a write at the end of a file, and only that write.
#include <gtest/gtest.h>

#include <string>

#include "messages/file_tail.h"
#include "platform/files.h"
#include "test_support.h"

namespace {

using testing_support::ReadBytes;

TEST(MessagesFileTail, RestoresLengthAndOverwrittenBytesButNeverCutsAnotherWritersData) {
  struct Case {
    const char* name;
    std::string ours;    // written at offset 4, over "\x1A" and what follows
    std::string theirs;  // appended by another writer after ours
    std::string after;   // the file after the restore
    bool restored;
  };
  const std::string old = std::string("abcd\x1A", 5) + "zz";
  const Case cases[] = {
      {"a longer write", "0123456789", "", old, true},
      {"a shorter write", "01", "", old, true},
      {"another writer appended", "0123456789", "XY", "abcd0123456789XY", false},
  };
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::WriteBytes(dir / "FILE", old);
    platform::File file =
        platform::OpenFile((dir / "FILE").string(), platform::OpenMode::kReadWrite);
    candela::FileTail tail = candela::SaveTail(file, 4);
    platform::WriteAt(file, 4, c.ours);
    platform::WriteAt(file, 4 + static_cast<std::int64_t>(c.ours.size()), c.theirs);
    EXPECT_EQ(candela::RestoreTail(file, tail, 4 + static_cast<std::int64_t>(c.ours.size())),
              c.restored);
    EXPECT_EQ(ReadBytes(dir / "FILE"), c.after);
  }
}

}  // namespace
