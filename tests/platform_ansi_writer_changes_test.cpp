// The ANSI writer after its first write: only cells that changed are
// sent, and rows that did not change send nothing.
#include <gtest/gtest.h>

#include "platform/ansi_writer.h"
#include "platform/screen.h"
#include "test_support.h"

namespace {

// What the writer sends to a terminal that shows what its previous call
// sent, or nothing when fresh is set.
std::string SendChanges(bool fresh, int termRows = 25, int termCols = 80) {
  static platform::AnsiWriter writer;
  if (fresh) writer = platform::AnsiWriter{};
  std::lock_guard hold(platform::TheScreen().lock);
  return platform::WriteChanges(writer, platform::FrameOf(platform::TheScreen()), true, termRows,
                                termCols);
}

class RenderChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::PinMoment(2026, 3, 5);
    platform::ShowCursor(false);
  }
};

TEST_F(RenderChanges, AnUnchangedScreenSendsNothing) {
  platform::PutText(3, 5, "HELLO", 0x1F);
  ASSERT_FALSE(SendChanges(true).empty());
  EXPECT_EQ(SendChanges(false), "");
}

TEST_F(RenderChanges, OneChangedCellIsSentAloneAtItsPlace) {
  platform::PutText(3, 5, "HELLO", 0x1F);
  platform::PutText(20, 1, "STAYS", 0x07);
  SendChanges(true);
  // Same attribute as the last cell sent (row 25, col 80: 07h), so no colour.
  platform::PutText(12, 40, "X", 0x07);
  EXPECT_EQ(SendChanges(false), "\x1b[12;40HX");
  // A new attribute comes with its colour; the next cell on follows without a move.
  platform::PutText(25, 79, "YZ", 0x4E);
  EXPECT_EQ(SendChanges(false), "\x1b[25;79H\x1b[0;93;41mYZ");
}

TEST_F(RenderChanges, ChangesInSeveralRowsAreAllSent) {
  SendChanges(true);
  platform::PutText(1, 1, "A", 0x07);
  platform::PutText(13, 21, "B", 0x07);
  platform::PutText(25, 1, "C", 0x07);
  EXPECT_EQ(SendChanges(false), "\x1b[1;1HA\x1b[13;21HB\x1b[25;1HC");
}

TEST_F(RenderChanges, ColumnsBeyondASmallerTerminalAreSentOnceItGrows) {
  platform::PutText(4, 78, "PQR", 0x07);
  std::string narrow = SendChanges(true, 25, 78);
  EXPECT_EQ(narrow.find('Q'), std::string::npos);
  // No row has changed since, but no row's last two cells were ever sent.
  std::string expected;
  for (int row = 1; row <= 25; ++row)
    expected += "\x1b[" + std::to_string(row) + ";79H" + (row == 4 ? "QR" : "  ");
  EXPECT_EQ(SendChanges(false, 25, 80), expected);
  EXPECT_EQ(SendChanges(false, 25, 80), "");
}

}  // namespace
