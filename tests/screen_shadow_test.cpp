// Window shadows on the cell screen: solid, grey and dimming kinds, and the
// foreground code of a cell.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/screen.h"
#include "screen/pvkbcode.h"
#include "test_support.h"

namespace {

using candela::CellForeground;
using candela::DrawShadow;

using Cells = std::array<platform::Cell, platform::kRows * platform::kCols>;

void Reset() {
  ::testing_support::PinMoment(2026, 3, 5);
}

// Letters on attributes with the intensity and background bits set, so that
// every shadow kind changes a cell it lays on.
Cells FillSentinel() {
  Cells& cells = platform::TheScreen().cells;
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i].ch = static_cast<unsigned char>('a' + i % 26);
    cells[i].attr = static_cast<unsigned char>(0x78 | (i % 8));
  }
  return cells;
}

const platform::Cell& Was(const Cells& before, int row, int col) {
  return before[(row - 1) * platform::kCols + (col - 1)];
}

// The shadow of the window on rows 5 to 8, columns 10 to 20, written out:
// columns 21 and 22 of rows 6 to 9, and columns 12 to 22 of row 9.
bool InShadowOf5To8By10To20(int row, int col) {
  return (row >= 6 && row <= 9 && (col == 21 || col == 22)) || (row == 9 && col >= 12 && col <= 22);
}

TEST(ScreenShadow, SolidAndGreyLieBesideAndUnderTheWindow) {
  struct Case {
    int shadow;
    bool keepsCharacters;
    unsigned char attr;
  };
  const Case cases[] = {{8, false, 0x08}, {0, false, 0x00}, {15, false, 0x0F}, {16, true, 0x07}};
  for (const Case& c : cases) {
    SCOPED_TRACE("shadow " + std::to_string(c.shadow));
    Reset();
    const Cells before = FillSentinel();
    platform::SetColour(14, 1);
    platform::MoveCursor(3, 4);
    DrawShadow(5, 10, 8, 20, c.shadow);
    int changedOutside = 0;
    for (int row = 1; row <= platform::kRows; ++row) {
      for (int col = 1; col <= platform::kCols; ++col) {
        const platform::Cell now = platform::ReadCell(row, col);
        const platform::Cell& was = Was(before, row, col);
        if (!InShadowOf5To8By10To20(row, col)) {
          changedOutside += now.ch != was.ch || now.attr != was.attr;
          continue;
        }
        EXPECT_EQ(now.ch, c.keepsCharacters ? was.ch : 0xDB) << row << "," << col;
        EXPECT_EQ(now.attr, c.attr) << row << "," << col;
      }
    }
    EXPECT_EQ(changedOutside, 0);
    // Only the solid kind goes through the current colour.
    EXPECT_EQ(platform::TheScreen().colour, c.shadow == 16 ? 0x1E : c.attr);
    // The solid kind writes its bottom strip last, from column 12 for ten
    // cells, and leaves the cursor after it; the others never move it.
    EXPECT_EQ(platform::TheScreen().row, c.keepsCharacters ? 3 : 9);
    EXPECT_EQ(platform::TheScreen().col, c.keepsCharacters ? 4 : 22);
  }
}

TEST(ScreenShadow, DimmingKeepsTheLowColourBitsAndBlink) {
  struct Case {
    unsigned char before, after;
  };
  const Case cases[] = {
      {0x1E, 0x06},  // yellow on blue: brown on black
      {0x9F, 0x87},  // blinking bright white on blue: blinking light grey
      {0x70, 0x00},  // black on light grey: black on black
      {0x07, 0x07}, {0x88, 0x80}, {0xF1, 0x81},
      {0x4C, 0x04}, {0x1F, 0x07},  // bright white on blue, not blinking: light grey on black
  };
  // Every cell of the region gets the cases in turn.
  Reset();
  const Cells sentinel = FillSentinel();
  int k = 0;
  for (int row = 6; row <= 9; ++row)
    for (int col = 10; col <= 22; ++col)
      if (InShadowOf5To8By10To20(row, col))
        platform::WriteAttr(row, col, cases[k++ % std::size(cases)].before);
  platform::SetColour(14, 1);
  platform::MoveCursor(3, 4);
  for (int pass = 1; pass <= 2; ++pass) {  // a second pass changes nothing
    SCOPED_TRACE("pass " + std::to_string(pass));
    DrawShadow(5, 10, 8, 20, 17);
    k = 0;
    for (int row = 1; row <= platform::kRows; ++row) {
      for (int col = 1; col <= platform::kCols; ++col) {
        const platform::Cell now = platform::ReadCell(row, col);
        const platform::Cell& was = Was(sentinel, row, col);
        EXPECT_EQ(now.ch, was.ch) << row << "," << col;
        const unsigned char want =
            InShadowOf5To8By10To20(row, col) ? cases[k++ % std::size(cases)].after : was.attr;
        EXPECT_EQ(now.attr, want) << row << "," << col;
      }
    }
  }
  EXPECT_EQ(platform::TheScreen().colour, 0x1E);
  EXPECT_EQ(platform::TheScreen().row, 3);
  EXPECT_EQ(platform::TheScreen().col, 4);
}

TEST(ScreenShadow, CellsOffTheScreenAreSkipped) {
  struct Case {
    int top, left, bottom, right;
    int expectChanged;  // cells of the shadow that lie on the screen
  };
  const Case cases[] = {
      {20, 70, 25, 80, 0},                        // right of column 80 and below row 25
      {20, 70, 25, 79, 5},                        // column 80 of rows 21 to 25
      {10, 60, 24, 80, 19},                       // row 25, columns 62 to 80
      {1, 1, 25, 80, 0},    {-5, -5, 30, 90, 0},  // beyond the screen on every side
  };
  for (int shadow : {8, 16, 17}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("shadow " + std::to_string(shadow) + " right " + std::to_string(c.right));
      Reset();
      const Cells before = FillSentinel();
      DrawShadow(c.top, c.left, c.bottom, c.right, shadow);
      int changed = 0;
      for (size_t i = 0; i < before.size(); ++i) {
        const platform::Cell& now = platform::TheScreen().cells[i];
        changed += now.ch != before[i].ch || now.attr != before[i].attr;
      }
      EXPECT_EQ(changed, c.expectChanged);
      if (c.right == 79) {  // nothing went on in column 1 of the next rows
        for (int row = 21; row <= 25; ++row)
          EXPECT_NE(platform::ReadAttr(row, 80), Was(before, row, 80).attr);
        for (int row = 22; row <= 25; ++row)
          EXPECT_EQ(platform::ReadCell(row, 1).ch, Was(before, row, 1).ch);
      }
    }
  }
}

TEST(ScreenShadow, KindsOutsideTheRangeDrawNothing) {
  for (int shadow : {-1, -5, 18, 100}) {
    Reset();
    const Cells before = FillSentinel();
    DrawShadow(5, 10, 8, 20, shadow);
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
      changed += platform::TheScreen().cells[i].attr != before[i].attr ||
                 platform::TheScreen().cells[i].ch != before[i].ch;
    EXPECT_EQ(changed, 0) << shadow;
  }
}

TEST(ScreenShadow, ForegroundCodeCountsBlinkAsSixteen) {
  struct Case {
    unsigned char attr;
    int code;
  };
  const Case cases[] = {{0x07, 7},  {0x1E, 14}, {0x70, 0},  {0x7F, 15},
                        {0x80, 16}, {0x8F, 31}, {0xF4, 20}, {0x9F, 31}};
  Reset();
  platform::SetColour(2, 3);
  platform::MoveCursor(10, 11);
  for (const Case& c : cases) {
    platform::WriteAttr(4, 5, c.attr);
    EXPECT_EQ(CellForeground(4, 5), c.code) << int(c.attr);
  }
  EXPECT_EQ(platform::TheScreen().colour, 0x32);
  EXPECT_EQ(platform::TheScreen().row, 10);
  EXPECT_EQ(platform::TheScreen().col, 11);
}

TEST(ScreenShadow, WindowLaysItsShadow) {
  struct Case {
    int shadow;
    bool keepsCharacters;
    unsigned char attr;
  };
  const Case cases[] = {{0, false, 0x00}, {8, false, 0x08}, {16, true, 0x07}};
  for (const Case& c : cases) {
    SCOPED_TRACE("shadow " + std::to_string(c.shadow));
    Reset();
    const Cells before = FillSentinel();
    candela::DrawWindow(5, 10, 8, 20, 14, 1, 0, 1, c.shadow, 0, "");
    for (int row = 1; row <= platform::kRows; ++row) {
      for (int col = 1; col <= platform::kCols; ++col) {
        if (row >= 5 && row <= 8 && col >= 10 && col <= 20) continue;  // the window
        const platform::Cell now = platform::ReadCell(row, col);
        const platform::Cell& was = Was(before, row, col);
        const bool shadowed = InShadowOf5To8By10To20(row, col);
        EXPECT_EQ(now.ch, shadowed && !c.keepsCharacters ? 0xDB : was.ch) << row << "," << col;
        EXPECT_EQ(now.attr, shadowed ? c.attr : was.attr) << row << "," << col;
      }
    }
    EXPECT_EQ(platform::TheScreen().colour, 0x1E);  // the title colour, not the shadow's
  }
}

}  // namespace
