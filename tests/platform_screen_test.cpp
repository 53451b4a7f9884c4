// The cell screen: writing at the cursor.
#include <gtest/gtest.h>

#include "platform/screen.h"
#include "test_support.h"

namespace {

class Screen : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::PinMoment(2026, 3, 5, 9, 5, 7); }
};

// Foreground 8 on background 7 makes the attribute 7 * 16 + 8 = 78h. Eight characters from column
// 21 leave the cursor at 29.
TEST_F(Screen, WriteTextAdvancesTheCursorAndStopsAtTheLastCell) {
  platform::SetColour(8, 7);
  platform::MoveCursor(13, 21);
  platform::WriteText("6.  JANE");
  EXPECT_EQ(platform::TheScreen().col, 29);
  EXPECT_EQ(platform::ReadAttr(13, 21), 0x78);
  platform::MoveCursor(25, 79);
  // Two cells are left, so CDEF is dropped and does not wrap to row 1.
  platform::WriteText("ABCDEF");
  EXPECT_EQ(platform::RowText(25).substr(78), "AB");
  EXPECT_EQ(platform::RowText(1).substr(0, 4), "    ");
}

}  // namespace
