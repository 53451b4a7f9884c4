// The terminal renderer after its first render: only cells that changed are
// sent, and rows that did not change send nothing.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/screen.h"
#include "test_support.h"

namespace {

class RenderChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::PinMoment(2026, 3, 5);
    platform::ShowCursor(false);
  }
};

TEST_F(RenderChanges, AnUnchangedScreenSendsNothing) {
  platform::PutText(3, 5, "HELLO", 0x1F);
  ASSERT_FALSE(platform::RenderChangesForTest(true).empty());
  EXPECT_EQ(platform::RenderChangesForTest(false), "");
}

TEST_F(RenderChanges, OneChangedCellIsSentAloneAtItsPlace) {
  platform::PutText(3, 5, "HELLO", 0x1F);
  platform::PutText(20, 1, "STAYS", 0x07);
  platform::RenderChangesForTest(true);
  // Same attribute as the last cell sent (row 25, col 80: 07h), so no colour.
  platform::PutText(12, 40, "X", 0x07);
  EXPECT_EQ(platform::RenderChangesForTest(false), "\x1b[12;40HX");
  // A new attribute comes with its colour; the next cell on follows without a move.
  platform::PutText(25, 79, "YZ", 0x4E);
  EXPECT_EQ(platform::RenderChangesForTest(false), "\x1b[25;79H\x1b[0;93;41mYZ");
}

TEST_F(RenderChanges, ChangesInSeveralRowsAreAllSent) {
  platform::RenderChangesForTest(true);
  platform::PutText(1, 1, "A", 0x07);
  platform::PutText(13, 21, "B", 0x07);
  platform::PutText(25, 1, "C", 0x07);
  EXPECT_EQ(platform::RenderChangesForTest(false), "\x1b[1;1HA\x1b[13;21HB\x1b[25;1HC");
}

TEST_F(RenderChanges, ColumnsBeyondASmallerTerminalAreSentOnceItGrows) {
  platform::PutText(4, 78, "PQR", 0x07);
  std::string narrow = platform::RenderChangesForTest(true, 25, 78);
  EXPECT_EQ(narrow.find('Q'), std::string::npos);
  // No row has changed since, but no row's last two cells were ever sent.
  std::string expected;
  for (int row = 1; row <= 25; ++row)
    expected += "\x1b[" + std::to_string(row) + ";79H" + (row == 4 ? "QR" : "  ");
  EXPECT_EQ(platform::RenderChangesForTest(false, 25, 80), expected);
  EXPECT_EQ(platform::RenderChangesForTest(false, 25, 80), "");
}

}  // namespace
