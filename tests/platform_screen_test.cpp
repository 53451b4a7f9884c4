// The cell screen and the toolkit's screen operations.
#include <gtest/gtest.h>

#include "platform/screen.h"
#include "platform/settings.h"
#include "test_support.h"
#include "toolkit/toolkit.h"

namespace {

class ScreenOps : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::PinMoment(2026, 3, 5, 9, 5, 7); }
};

TEST(MakeAttr, ColourPairs) {
  struct Case {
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
  EXPECT_EQ(platform::ReadAttr(9, 27), 0x07);
  EXPECT_EQ(platform::TheScreen().row, 3);
  EXPECT_EQ(platform::TheScreen().col, 4);
}

TEST_F(ScreenOps, PrintAtClampsAndWrapsLikeDisplayMemory) {
  toolkit::PrintAt(30, 79, "ABCD", 0x1F);  // row past the screen means the last one
  EXPECT_EQ(platform::RowText(25).substr(78, 2), "AB");
  toolkit::PrintAt(3, 79, "WXYZ", -1);  // runs on into the next row, attributes kept
  EXPECT_EQ(platform::RowText(3).substr(78), "WX");
  EXPECT_EQ(platform::RowText(4).substr(0, 2), "YZ");
  EXPECT_EQ(platform::ReadAttr(4, 1), 0x07);
}

TEST_F(ScreenOps, PrintAtEchoesTextButNotBlanks) {
  toolkit::PrintAt(16, 20, std::string(42, ' '), 0x78);
  toolkit::PrintAt(16, 24, "  Writing Msg #7 To Jane  ", 0x78);
  ASSERT_EQ(platform::TheSettings().echoed.size(), 1u);
  EXPECT_EQ(platform::TheSettings().echoed[0], "Writing Msg #7 To Jane");
}

TEST_F(ScreenOps, WipeScreenBlanksEveryCell) {
  toolkit::PrintAt(1, 1, std::string(2000, 'x'), 0x1E);
  toolkit::WipeScreen(25, 0x1F);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(platform::RowText(row), std::string(80, ' '));
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(platform::ReadAttr(row, col), 0x1F);
  }
}

TEST_F(ScreenOps, ClearToEndOfRowOrOfScreen) {
  toolkit::PrintAt(1, 1, std::string(2000, 'x'), 0x1E);
  platform::MoveCursor(20, 5);
  toolkit::ClearToEnd(0, 0);  // the attribute under the cursor
  EXPECT_EQ(platform::RowText(20), "xxxx" + std::string(76, ' '));
  EXPECT_EQ(platform::ReadAttr(20, 80), 0x1E);
  EXPECT_EQ(platform::RowText(21), std::string(80, 'x'));
  toolkit::ClearToEnd(1, 0x0F);
  EXPECT_EQ(platform::RowText(25), std::string(80, ' '));
  EXPECT_EQ(platform::ReadAttr(25, 80), 0x0F);
  EXPECT_EQ(platform::RowText(19), std::string(80, 'x'));
}

TEST_F(ScreenOps, WriteTextAdvancesTheCursorAndStopsAtTheLastCell) {
  platform::SetColour(8, 7);
  platform::MoveCursor(13, 21);
  platform::WriteText("6.  JANE");
  EXPECT_EQ(platform::TheScreen().col, 29);
  EXPECT_EQ(platform::ReadAttr(13, 21), 0x78);
  platform::MoveCursor(25, 79);
  platform::WriteText("ABCDEF");
  EXPECT_EQ(platform::RowText(25).substr(78), "AB");
  EXPECT_EQ(platform::RowText(1).substr(0, 4), "    ");
}

TEST(StripChars, RemovesEveryCharacterOfTheSet) {
  struct Case {
    std::string text, set, kept;
  } cases[] = {{"Sydney, NSW 2000", "1234567890,." + std::string(1, '\0'), "Sydney NSW "},
               {std::string("ANN\0IE", 6), std::string(1, '\0'), "ANNIE"},
               {"\"Big Board\"", "\"", "Big Board"},
               {"", "x", ""}};
  for (Case c : cases) {
    int length = toolkit::StripChars(c.text, c.set);
    EXPECT_EQ(c.text.substr(0, length), c.kept);
  }
}

TEST_F(ScreenOps, ClockFormsOfTheTime) {
  struct Case {
    int h24, seconds, hour, minute, second;
    std::string text;
  } cases[] = {{0, 1, 0, 7, 5, "12:07:05am"},   {0, 1, 9, 5, 0, " 9:05:00am"},
               {0, 1, 13, 45, 9, " 1:45:09pm"}, {0, 0, 12, 0, 0, "12:00pm"},
               {1, 1, 0, 7, 5, " 0:07:05"},     {1, 0, 23, 59, 0, "23:59"}};
  for (const Case& c : cases) {
    toolkit::ClockSetup(c.h24, c.seconds, 0, 9, 52, 0x78, 1);
    EXPECT_EQ(toolkit::ClockText(c.hour, c.minute, c.second), c.text);
  }
}

TEST_F(ScreenOps, ClockDrawsWhileOnAndBlanksItsCellsWhenOff) {
  toolkit::ClockSetup(0, 1, 0, 9, 52, 0x78, 1);
  toolkit::ClockOnOff(1);
  toolkit::ClockOnOff(1);  // the same state again does nothing
  EXPECT_EQ(platform::RowText(9).substr(51, 10), " 9:05:07am");
  EXPECT_EQ(platform::ReadAttr(9, 52), 0x78);
  toolkit::ClockOnOff(0);
  toolkit::ClockOnOff(0);
  EXPECT_EQ(platform::RowText(9).substr(51, 10), std::string(10, ' '));
  EXPECT_EQ(platform::ReadAttr(9, 61), 0x78);
}

TEST_F(ScreenOps, ClockInColumnZeroIsRightAligned) {
  toolkit::ClockSetup(1, 0, 0, 1, 0, 0x07, 1);
  toolkit::ClockOnOff(1);
  EXPECT_EQ(platform::RowText(1).substr(75), " 9:05");
  toolkit::ClockOnOff(0);
}

TEST_F(ScreenOps, DosGetDateGivesTheWeekday) {
  toolkit::Registers in, out;
  in.ax = 0x2A00;
  toolkit::DosCall(0x21, in, out);
  EXPECT_EQ(out.ax & 0xFF, 4);  // 5 March 2026 is a Thursday
  EXPECT_EQ(out.cx, 2026);
  EXPECT_EQ(out.dx, 0x0305);
}

TEST(DayOfWeek, InvalidDatesGive255) {
  EXPECT_EQ(toolkit::DayOfWeek(5, 3, 2026), 4);
  EXPECT_EQ(toolkit::DayOfWeek(29, 2, 1996), 4);
  for (auto [d, m, y] : {std::tuple{29, 2, 1997},
                         {31, 4, 1996},
                         {0, 1, 1996},
                         {1, 13, 1996},
                         {1, 0, 1996},
                         {1, 1, 2100},
                         {32, 1, 1996}})
    EXPECT_EQ(toolkit::DayOfWeek(d, m, y), 255) << d << "/" << m << "/" << y;
}

}  // namespace
