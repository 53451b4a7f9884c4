// The toolkit's screen operations: attributes, text at a place, wiping and clearing.
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/screen.h"
#include "test_support.h"
#include "toolkit/toolkit.h"

namespace {

class ScreenOps : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::PinMoment(2026, 3, 5, 9, 5, 7); }
};

TEST(MakeAttr, ColourPairs) {
  struct Case {
    // The background fills the high four bits, and a foreground of 16 or more sets the top bit: 17
    // on 1 is 01h + 10h + 80h = 91h.
    int fg, bg, attr;
  } cases[] = {{8, 7, 120}, {15, 0, 15}, {15, 4, 0x4F}, {0, 7, 0x70}, {17, 1, 0x91}, {31, 0, 0x8F}};
  for (const Case& c : cases)
    EXPECT_EQ(toolkit::MakeAttr(c.fg, c.bg), c.attr) << c.fg << "," << c.bg;
}

TEST_F(ScreenOps, PrintAtPutsTextWithoutMovingTheCursor) {
  platform::MoveCursor(3, 4);
  toolkit::PrintAt(9, 19, "05/03/26", 0x78);
  EXPECT_EQ(platform::RowText(9).substr(18, 8), "05/03/26");
  EXPECT_EQ(platform::ReadAttr(9, 19), 0x78);
  // Eight characters from column 19 end in column 26, so 27 must keep its old attribute.
  EXPECT_EQ(platform::ReadAttr(9, 27), 0x07);
  EXPECT_EQ(platform::TheScreen().row, 3);
  EXPECT_EQ(platform::TheScreen().col, 4);
}

TEST_F(ScreenOps, PrintAtClampsAndWrapsLikeDisplayMemory) {
  // From column 79 the last row has just two cells left, enough for "AB".
  toolkit::PrintAt(30, 79, "ABCD", 0x1F);  // row past the screen means the last one
  EXPECT_EQ(platform::RowText(25).substr(78, 2), "AB");
  toolkit::PrintAt(3, 79, "WXYZ", -1);  // runs on into the next row, attributes kept
  EXPECT_EQ(platform::RowText(3).substr(78), "WX");
  EXPECT_EQ(platform::RowText(4).substr(0, 2), "YZ");
  EXPECT_EQ(platform::ReadAttr(4, 1), 0x07);
}

TEST_F(ScreenOps, PrintAtEchoesTextButNotBlanks) {
  // The run of blanks must add no entry, which is why one is expected after two calls. The text is
  // echoed without its outer blanks.
  toolkit::PrintAt(16, 20, std::string(42, ' '), 0x78);
  toolkit::PrintAt(16, 24, "  Writing Msg #7 To Jane  ", 0x78);
  ASSERT_EQ(platform::TheControls().echoed.size(), 1u);
  EXPECT_EQ(platform::TheControls().echoed[0], "Writing Msg #7 To Jane");
}

TEST_F(ScreenOps, WipeScreenBlanksEveryCell) {
  // 2000 characters fill all 25 rows of 80, since the text runs on from row to row.
  toolkit::PrintAt(1, 1, std::string(2000, 'x'), 0x1E);
  toolkit::WipeScreen(25, 0x1F);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(platform::RowText(row), std::string(80, ' '));
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(platform::ReadAttr(row, col), 0x1F);
  }
}

TEST_F(ScreenOps, ClearToEndOfRowOrOfScreen) {
  toolkit::PrintAt(1, 1, std::string(2000, 'x'), 0x1E);
  // Clearing starts at the cursor's own cell, so column 5 leaves four x's in the row.
  platform::MoveCursor(20, 5);
  // A first argument of 0 stops at the end of the row, and row 21 stays full.
  toolkit::ClearToEnd(0, 0);  // the attribute under the cursor
  EXPECT_EQ(platform::RowText(20), "xxxx" + std::string(76, ' '));
  EXPECT_EQ(platform::ReadAttr(20, 80), 0x1E);
  EXPECT_EQ(platform::RowText(21), std::string(80, 'x'));
  // With 1 the clearing goes on to the bottom of the screen, in the attribute given. Row 19, above
  // the cursor, must survive.
  toolkit::ClearToEnd(1, 0x0F);
  EXPECT_EQ(platform::RowText(25), std::string(80, ' '));
  EXPECT_EQ(platform::ReadAttr(25, 80), 0x0F);
  EXPECT_EQ(platform::RowText(19), std::string(80, 'x'));
}

}  // namespace
