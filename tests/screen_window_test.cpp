// The window drawer on the cell screen: limits and fallbacks, titles, border
// glyphs, layouts, painting, the opening animation, and the program's windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "screen/pvkbcode.h"
#include "test_support.h"

namespace {

using candela::DrawWindow;
using candela::GrowthFrames;
using candela::WindowFrame;

using Cells = std::array<platform::Cell, platform::kRows * platform::kCols>;

// Goes through PinMoment, which starts the platform over, so that neither cells nor cursor state
// nor current colour pass from one case to the next.
void Reset() {
  ::testing_support::PinMoment(2026, 3, 5);
}

// Columns from..to of a screen row, as CP437 bytes and as the glyphs shown.
std::string Bytes(int row, int from, int to) {
  // Screen columns count from 1 and substr from 0, hence from - 1. Both ends are included: columns
  // 10 to 20 give 11 bytes.
  return platform::RowText(row).substr(from - 1, to - from + 1);
}
// A box glyph takes three bytes in the UTF-8 result, so its length is not the number of columns.
// Compare whole strings here and use Bytes where a position counts.
std::string Glyphs(int row, int from, int to) {
  return platform::Cp437ToUtf8(Bytes(row, from, to));
}

// Takes a string because a glyph has several bytes, which the count constructor of std::string
// cannot repeat. A count of 0 or less gives an empty string.
std::string Repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

// Letters on blinking white-ish attributes: no window glyph, no shadow block
// and no attribute a shadow writes or leaves (dimming clears bits 3 to 6).
Cells FillSentinel() {
  // The reference fills the live screen in place, while the return by value hands the caller a
  // copy that later drawing does not change.
  Cells& cells = platform::TheScreen().cells;
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i].ch = static_cast<unsigned char>('a' + i % 26);
    // Gives 0xF8 to 0xFF. Dimming 0xFB, for example, would leave 0x83, a value the fill never
    // holds, so a dimmed cell counts as changed.
    cells[i].attr = static_cast<unsigned char>(0xF8 | (i % 8));
  }
  return cells;
}

// Screen edges counted from 1, both included. The order of a pair is not enforced: some tests use
// a pair out of order for a window that must not be drawn.
struct Rect {
  int top, left, bottom, right;
};

bool Inside(const Rect& r, int row, int col) {
  return row >= r.top && row <= r.bottom && col >= r.left && col <= r.right;
}

// Counts the cells that changed although they lie outside the window and its
// shadow; an edge pair out of order allows no cell at all.
int ChangedOutside(const Cells& before, const Rect& w, int shadow) {
  // A window needs two rows and two columns. Left 80 with right 80 is not drawn, and then every
  // changed cell on the screen counts.
  const bool drawn = w.bottom > w.top && w.right > w.left;
  const bool shadowed = drawn && shadow >= 0 && shadow <= 17;
  const Cells& cells = platform::TheScreen().cells;
  int changed = 0;
  for (int row = 1; row <= platform::kRows; ++row) {
    for (int col = 1; col <= platform::kCols; ++col) {
      // Starts one row below the top edge and ends one row below the bottom edge. A window on rows
      // 5 to 8, columns 10 to 20 has this strip on rows 6 to 9, columns 21 and 22.
      const bool rightStrip =
          row >= w.top + 1 && row <= w.bottom + 1 && (col == w.right + 1 || col == w.right + 2);
      // For the same window this is row 9, columns 12 to 22, sharing its last two cells with the
      // right strip. Strips that run off the screen need no clipping, since only cells on it are
      // visited.
      const bool bottomStrip = row == w.bottom + 1 && col >= w.left + 2 && col <= w.right + 2;
      if (drawn && Inside(w, row, col)) continue;
      if (shadowed && (rightStrip || bottomStrip)) continue;
      // The cells lie row by row from index 0, so row 2, column 1 is index kCols.
      const size_t index = (row - 1) * platform::kCols + (col - 1);
      const platform::Cell& now = cells[index];
      const platform::Cell& was = before[index];
      if (now.ch != was.ch || now.attr != was.attr) ++changed;
    }
  }
  return changed;
}

// The attribute of every cell of a rectangle equals attr.
void ExpectAttrs(const Rect& r, unsigned char attr) {
  // ASSERT_EQ leaves only this function, which must therefore return void. A wrong rectangle gives
  // one message for its first bad cell, and the calling test goes on.
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col)
      ASSERT_EQ(platform::ReadAttr(row, col), attr) << "row " << row << " col " << col;
}

// Columns 16 to 64 are 49 cells. Two corners, two tees and one line glyph before the right corner
// leave 44 for the title, which is 64 - 16 - 4. A title of 45 is dropped whole, not cut, and the
// top edge becomes a plain line.
TEST(ScreenWindow, TitleFitsUpToRightMinusLeftMinusFour) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  Reset();
  DrawWindow(7, 16, 19, 64, 7, 1, 0, 0, -1, 0, letters.substr(0, 44));
  EXPECT_EQ(Glyphs(7, 16, 64), "┌┤" + letters.substr(0, 44) + "├─┐");
  // Runs from tee to tee, with the title in columns 18 to 61. Foreground 7 on background 1 is
  // 0x17, for the title as well as for the border.
  ExpectAttrs({7, 17, 7, 62}, 0x17);
  EXPECT_EQ(platform::TheScreen().row, 7);
  EXPECT_EQ(platform::TheScreen().col, 63);  // after the closing tee

  Reset();
  DrawWindow(7, 16, 19, 64, 7, 1, 0, 0, -1, 0, letters.substr(0, 45));
  EXPECT_EQ(Glyphs(7, 16, 64), "┌" + Repeat("─", 47) + "┐");
}

// Each case puts one code out of range and keeps the others usable, so the corners and the
// attribute show which fallback was taken. Foreground 32 on background 1 gives 1 * 16 + 7 = 0x17,
// and background 8 under foreground 14 gives 0x0E.
TEST(ScreenWindow, CodesOutOfRangeFallBack) {
  struct Case {
    const char* what;
    int fore, back, layout, border, shadow;
    const char* corners;  // top-left, top-right, bottom-left, bottom-right
    unsigned char attr;   // of every cell of the window
  };
  const Case cases[] = {
      {"border 10 is single and flat", 14, 1, 0, 10, -1, "┌┐└┘", 0x1E},
      {"border -1 is single and flat", 14, 1, 0, -1, -1, "┌┐└┘", 0x1E},
      {"layout 10 is plain", 14, 1, 10, 1, -1, "╔╗╚╝", 0x1E},
      {"layout -1 is plain", 14, 1, -1, 1, -1, "╔╗╚╝", 0x1E},
      {"fore 32 is 7", 32, 1, 0, 1, -1, "╔╗╚╝", 0x17},
      {"fore -1 is 7", -1, 1, 0, 1, -1, "╔╗╚╝", 0x17},
      {"back 8 is 0", 14, 8, 0, 1, -1, "╔╗╚╝", 0x0E},
      {"back -1 is 0", 14, -1, 0, 1, -1, "╔╗╚╝", 0x0E},
      {"shadow 18 is none", 14, 1, 0, 1, 18, "╔╗╚╝", 0x1E},
      {"shadow -5 is none", 14, 1, 0, 1, -5, "╔╗╚╝", 0x1E},
  };
  // Rows 3 to 8, columns 10 to 20: six rows, so every layout could divide it.
  const Rect w{3, 10, 8, 20};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    const Cells before = FillSentinel();
    DrawWindow(3, 10, 8, 20, c.fore, c.back, c.layout, c.border, c.shadow, 0, "");
    const std::string corners = c.corners;
    // Each corner glyph is three bytes of UTF-8, so the four start at byte offsets 0, 3, 6 and 9.
    const std::string topLeft = corners.substr(0, 3), topRight = corners.substr(3, 3);
    const std::string bottomLeft = corners.substr(6, 3), bottomRight = corners.substr(9, 3);
    // The cases use border 1 or a border out of range, so whatever is not 1 must show single
    // lines.
    const std::string line = c.border == 1 ? "═" : "─", side = c.border == 1 ? "║" : "│";
    EXPECT_EQ(Glyphs(3, 10, 20), topLeft + Repeat(line, 9) + topRight);
    for (int row = 4; row <= 7; ++row) EXPECT_EQ(Glyphs(row, 10, 20), side + "         " + side);
    EXPECT_EQ(Glyphs(8, 10, 20), bottomLeft + Repeat(line, 9) + bottomRight);
    ExpectAttrs(w, c.attr);
    // Passing -1 allows for no shadow, so kinds 18 and -5 have to leave the cells beside the
    // window as they were.
    EXPECT_EQ(ChangedOutside(before, w, -1), 0);
    EXPECT_TRUE(platform::TheScreen().cursorVisible);
  }
}

// Edges are rounded first and limited afterwards: top to 1..24, left to 1..80, bottom to 2..25 and
// right to 2..80. Rounding to even would turn 2.5 into 2, where 3 is expected. A NaN top ends at
// 1, and infinities end at the nearest limit.
TEST(ScreenWindow, CoordinatesAreRoundedAndLimitedToTheScreen) {
  struct Case {
    float top, left, bottom, right;
    Rect expected;  // an edge pair out of order: nothing is drawn
  };
  const Case cases[] = {
      {0, 0, 26, 81, {1, 1, 25, 80}},
      {-3, -40, 100, 1000, {1, 1, 25, 80}},
      {25, 10, 25, 20, {24, 10, 25, 20}},  // top 25 is 24
      {1, 1, 1, 1, {1, 1, 2, 2}},          // bottom 1 is 2, right 1 is 2
      {6.6f, 9.5f, 12.4f, 20.49f, {7, 10, 12, 20}},
      {-0.5f, 2.5f, 3.5f, 5.5f, {1, 3, 4, 6}},  // halves away from zero
      {NAN, -INFINITY, INFINITY, 5, {1, 1, 25, 5}},
      {5, 81, 10, 81, {5, 80, 10, 80}},  // left 81 is 80: no columns left
      {10, 5, 4, 20, {10, 5, 4, 20}},    // bottom above top
  };
  for (const Case& c : cases) {
    const Rect& e = c.expected;
    std::ostringstream what;
    what << c.top << "," << c.left << "," << c.bottom << "," << c.right;
    SCOPED_TRACE(what.str());
    Reset();
    const Cells before = FillSentinel();
    DrawWindow(c.top, c.left, c.bottom, c.right, 7, 0, 0, 0, -1, 0, "");
    EXPECT_EQ(ChangedOutside(before, e, -1), 0);
    // Comes after the count of changed cells, so a case with no drawable window still proves that
    // nothing was written.
    if (e.bottom <= e.top || e.right <= e.left) continue;
    // The count above would also accept a window that is too small. The four corner codes pin each
    // edge to its exact row and column.
    EXPECT_EQ(platform::ReadCell(e.top, e.left).ch, 0xDA);
    EXPECT_EQ(platform::ReadCell(e.top, e.right).ch, 0xBF);
    EXPECT_EQ(platform::ReadCell(e.bottom, e.left).ch, 0xC0);
    EXPECT_EQ(platform::ReadCell(e.bottom, e.right).ch, 0xD9);
  }
}

// With n = right - left - 1 inner columns, the divider stands at left + 1 + n / 2 in whole
// numbers. Right 21 gives 10 + 1 + 5 = 16, with five columns before it and four after. Right 20
// gives 10 + 1 + 4 = 15, with four on both sides.
TEST(ScreenWindow, SplitDividerStandsRightOfTheMiddleForEvenWidths) {
  struct Case {
    int right, divider;
    const char* top;
    const char* blank;
  };
  const Case cases[] = {
      {21, 16, "┌─────┬────┐", "│     │    │"},  // n = 10: 11-15, 16, 17-20
      {20, 15, "┌────┬────┐", "│    │    │"},    // n = 9: 11-14, 15, 16-19
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    Reset();
    DrawWindow(2, 10, 5, c.right, 7, 0, 4, 0, -1, 0, "");
    EXPECT_EQ(Glyphs(2, 10, c.right), c.top);
    EXPECT_EQ(Glyphs(3, 10, c.right), c.blank);
    EXPECT_EQ(platform::ReadCell(5, c.divider).ch, 0xC1);  // ┴
  }
}

// In the cases of layouts 3 and 5 that are divided, the divider lies rows / 2 below the top: 5
// rows give 2, while 6 and 7 give 3. With 6 rows the upper part is thus one row larger than the
// lower. Layout 9 keeps both dividers at 6 rows, though no row is left between them.
TEST(ScreenWindow, LayoutsGiveTheirRowKinds) {
  struct Case {
    // inner counts the columns between the side borders and may be 0, which puts the two sides
    // next to each other.
    int layout, rows, inner;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {0, 3, 3, {"┌───┐", "│   │", "└───┘"}},
      {1, 7, 3, {"┌───┐", "│   │", "├───┤", "│   │", "├───┤", "│   │", "└───┘"}},
      {2, 5, 3, {"┌───┐", "│   │", "├───┤", "│   │", "└───┘"}},
      {3, 5, 3, {"┌───┐", "│   │", "├───┤", "│   │", "└───┘"}},
      {3, 6, 3, {"┌───┐", "│   │", "│   │", "├───┤", "│   │", "└───┘"}},
      {4, 3, 3, {"┌─┬─┐", "│ │ │", "└─┴─┘"}},
      {5, 7, 3, {"┌───┐", "│   │", "│   │", "├───┤", "│   │", "│   │", "└───┘"}},
      {5, 6, 3, {"┌───┐", "│   │", "│   │", "├───┤", "│   │", "└───┘"}},
      {6, 5, 3, {"┌─┬─┐", "│ │ │", "├─┼─┤", "│ │ │", "└─┴─┘"}},
      {7, 5, 3, {"┌───┐", "│   │", "├─┬─┤", "│ │ │", "└─┴─┘"}},
      {8, 5, 3, {"┌─┬─┐", "│ │ │", "├─┴─┤", "│   │", "└───┘"}},
      {9, 6, 3, {"┌───┐", "│   │", "├─┬─┤", "├─┴─┤", "│   │", "└───┘"}},
      {9, 7, 3, {"┌───┐", "│   │", "├─┬─┤", "│ │ │", "├─┴─┤", "│   │", "└───┘"}},
      // Too few rows or columns for the layout: the plain layout.
      {1, 5, 3, {"┌───┐", "│   │", "│   │", "│   │", "└───┘"}},
      {9, 5, 3, {"┌───┐", "│   │", "│   │", "│   │", "└───┘"}},
      {5, 2, 3, {"┌───┐", "└───┘"}},
      {6, 3, 0, {"┌┐", "││", "└┘"}},
      {4, 2, 1, {"┌┬┐", "└┴┘"}},  // one inner column is enough to split
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("layout " + std::to_string(c.layout) + ", " + std::to_string(c.rows) + " rows");
    Reset();
    // The left edge is column 5, so three inner columns give right 9, and none gives 6, the
    // narrowest window that is still drawn.
    const int right = 5 + c.inner + 1;
    DrawWindow(3, 5, 3 + c.rows - 1, right, 7, 0, c.layout, 0, -1, 0, "");
    // The rows are gathered and compared at once, so a failure prints the whole window beside the
    // expected one.
    std::vector<std::string> shown;
    for (int k = 0; k < c.rows; ++k) shown.push_back(Glyphs(3 + k, 5, right));
    EXPECT_EQ(shown, c.expected);
  }
}

TEST(ScreenWindow, EachBorderHasItsGlyphs) {
  // For one glyph set: a four-pane window (3 rows), a header-columns-footer
  // window (7 rows) and a titled top edge, each three columns wide inside
  // (five for the title).
  struct Set {
    // Three rows leave only edges and the divider, which brings out the corners, the outer tees
    // and the cross. The divided window adds the sides and the tees where the inner vertical
    // starts and ends. The tees around a title follow the top line: double line, double tees.
    const char* panes[3];
    const char* divided[7];
    const char* titled;
  };
  const Set single{{"┌─┬─┐", "├─┼─┤", "└─┴─┘"},
                   {"┌───┐", "│   │", "├─┬─┤", "│ │ │", "├─┴─┤", "│   │", "└───┘"},
                   "┌┤T├──┐"};
  const Set dbl{{"╔═╦═╗", "╠═╬═╣", "╚═╩═╝"},
                {"╔═══╗", "║   ║", "╠═╦═╣", "║ ║ ║", "╠═╩═╣", "║   ║", "╚═══╝"},
                "╔╡T╞══╗"};
  const Set doubleSides{{"╓─╥─╖", "╟─╫─╢", "╙─╨─╜"},
                        {"╓───╖", "║   ║", "╟─╥─╢", "║ ║ ║", "╟─╨─╢", "║   ║", "╙───╜"},
                        "╓┤T├──╖"};
  const Set doubleLines{{"╒═╤═╕", "╞═╪═╡", "╘═╧═╛"},
                        {"╒═══╕", "│   │", "╞═╤═╡", "│ │ │", "╞═╧═╡", "│   │", "╘═══╛"},
                        "╒╡T╞══╕"};
  const Set doubleFrame{{"╔═╤═╗", "╟─┼─╢", "╚═╧═╝"},
                        {"╔═══╗", "║   ║", "╟─┬─╢", "║ │ ║", "╟─┴─╢", "║   ║", "╚═══╝"},
                        "╔╡T╞══╗"};
  const Set doubleDividers{{"┌─╥─┐", "╞═╬═╡", "└─╨─┘"},
                           {"┌───┐", "│   │", "╞═╦═╡", "│ ║ │", "╞═╩═╡", "│   │", "└───┘"},
                           "┌┤T├──┐"};
  // Borders 6 and 7 share the single glyphs, and 8 and 9 the double ones. They differ from 0 and 1
  // in colour, which this test does not look at.
  const Set* byBorder[10] = {&single,         &dbl,    &doubleSides, &doubleLines, &doubleFrame,
                             &doubleDividers, &single, &single,      &dbl,         &dbl};
  for (int border = 0; border <= 9; ++border) {
    SCOPED_TRACE("border " + std::to_string(border));
    const Set& set = *byBorder[border];
    // One reset serves three windows, because their rectangles do not touch and they cast no
    // shadow.
    Reset();
    DrawWindow(2, 3, 4, 7, 7, 0, 6, border, -1, 0, "");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Glyphs(2 + k, 3, 7), set.panes[k]);
    DrawWindow(2, 10, 8, 14, 7, 0, 9, border, -1, 0, "");
    for (int k = 0; k < 7; ++k) EXPECT_EQ(Glyphs(2 + k, 10, 14), set.divided[k]);
    DrawWindow(10, 3, 12, 9, 7, 0, 0, border, -1, 0, "T");
    EXPECT_EQ(Glyphs(10, 3, 9), set.titled);
  }
}

// Compares screen codes without the conversion to UTF-8, so an error in that conversion cannot
// hide a wrong glyph. Nine inner columns put the divider in column 15, with four blanks on both
// sides.
TEST(ScreenWindow, DoubleFrameWithSingleDividersInBytes) {
  Reset();
  DrawWindow(4, 10, 7, 20, 7, 0, 4, 4, -1, 0, "");
  EXPECT_EQ(Bytes(4, 10, 20), "\xC9\xCD\xCD\xCD\xCD\xD1\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(Bytes(5, 10, 20), "\xBA    \xB3    \xBA");
  EXPECT_EQ(Bytes(6, 10, 20), "\xBA    \xB3    \xBA");
  EXPECT_EQ(Bytes(7, 10, 20), "\xC8\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD\xBC");
}

// On background 7, 0x7F is bright white and 0x70 is black. Borders 6 and 8 have the light colour
// at the top and left, 7 and 9 the dark one. The two mixed corners follow the vertical sides: top
// right goes with the right side, bottom left with the left side, so the bottom run starts at
// column 17.
TEST(ScreenWindow, ShadedWindowsLightTopLeftAndDarkBottomRight) {
  struct Case {
    int border;
    unsigned char topLeft, bottomRight;  // attributes on light grey
  };
  const Case cases[] = {{6, 0x7F, 0x70}, {7, 0x70, 0x7F}, {8, 0x7F, 0x70}, {9, 0x70, 0x7F}};
  for (const Case& c : cases) {
    SCOPED_TRACE("border " + std::to_string(c.border));
    Reset();
    DrawWindow(7, 16, 19, 64, 12, 7, 0, c.border, -1, 0, "");  // Fore plays no part
    ExpectAttrs({7, 16, 7, 63}, c.topLeft);
    ExpectAttrs({7, 64, 7, 64}, c.bottomRight);
    ExpectAttrs({8, 16, 18, 63}, c.topLeft);  // left edge and interior
    ExpectAttrs({8, 64, 18, 64}, c.bottomRight);
    ExpectAttrs({19, 16, 19, 16}, c.topLeft);
    ExpectAttrs({19, 17, 19, 64}, c.bottomRight);
    EXPECT_FALSE(platform::TheScreen().cursorVisible);
  }
}

// Flat borders leave the requested colour and do not touch the cursor. Foreground 20 is colour 4
// plus blink, so on background 1 it gives 0x80 + 0x10 + 4 = 0x94. Shaded borders keep the
// background, replace the foreground by 15 or 0, giving 0x3F or 0x30 on background 3, and hide the
// cursor.
TEST(ScreenWindow, LeavesTheTitleColourAndTheCursorState) {
  struct Case {
    int border, fore, back;
    bool visibleBefore;
    unsigned char colour;
    bool visibleAfter;
  };
  const Case cases[] = {
      {0, 12, 3, true, 0x3C, true},  {0, 12, 3, false, 0x3C, false},
      {5, 20, 1, true, 0x94, true},  // foreground 20: red, blinking
      {6, 12, 3, true, 0x3F, false}, {7, 12, 3, true, 0x30, false},
      {8, 12, 3, true, 0x3F, false}, {9, 12, 3, true, 0x30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("border " + std::to_string(c.border));
    Reset();
    // Has to follow Reset, which starts the platform over, and come before the drawing whose
    // effect on the cursor is checked.
    platform::ShowCursor(c.visibleBefore);
    DrawWindow(3, 3, 9, 30, c.fore, c.back, 0, c.border, 8, 0, "");  // shadow colour is not left
    EXPECT_EQ(platform::TheScreen().colour, c.colour);
    EXPECT_EQ(platform::TheScreen().cursorVisible, c.visibleAfter);
  }
}

// A solid shadow changes the current colour to its own, here 0x08. The title must get its colour
// set again after that, or its letters would show 0x08 instead of 0x1E.
TEST(ScreenWindow, TitleIsWrittenAfterTheShadow) {
  Reset();
  DrawWindow(5, 10, 8, 20, 14, 1, 0, 1, 8, 0, "Hi");
  EXPECT_EQ(Glyphs(5, 10, 20), "╔╡Hi╞═════╗");
  EXPECT_EQ(platform::ReadAttr(5, 12), 0x1E);
  EXPECT_EQ(Bytes(9, 12, 22), std::string(11, '\xDB'));
  EXPECT_EQ(platform::ReadAttr(9, 22), 0x08);
}

// The first window has its centre at row 13, column 40. Each frame moves the row edges out by one
// and the column edges by a step: 1 for grow 3, 3 for grow 2, width over height for grow 1. An
// edge that reaches the window stays there. With grow 2 the first frame spans columns 37 to 43 and
// the eighth 40 - 24 = 16 to 64. The last frame can fall short of the full window, as with grow 3.
TEST(ScreenWindow, GrowthFramesGrowFromTheCentre) {
  struct Case {
    Rect window;
    int grow;
    size_t frames;
    WindowFrame first, last;
  };
  const Case cases[] = {
      {{7, 16, 19, 64}, 3, 23, {12, 39, 14, 41}, {7, 17, 19, 63}},
      {{7, 16, 19, 64}, 2, 8, {12, 37, 14, 43}, {7, 16, 19, 64}},
      {{7, 16, 19, 64}, 1, 6, {12, 36, 14, 44}, {7, 16, 19, 64}},  // step 48 / 12 = 4
      // Odd width: the left edge is reached one column before the right one.
      {{2, 10, 20, 17}, 2, 8, {10, 10, 12, 16}, {3, 10, 19, 17}},
      // Taller than wide: a step of 0 becomes 1, and the growth still ends.
      {{1, 30, 25, 34}, 1, 11, {12, 31, 14, 33}, {2, 30, 24, 34}},
  };
  for (const Case& c : cases) {
    const Rect& w = c.window;
    SCOPED_TRACE("grow " + std::to_string(c.grow) + " right " + std::to_string(w.right));
    const std::vector<WindowFrame> frames = GrowthFrames(w.top, w.left, w.bottom, w.right, c.grow);
    // A wrong count has to stop the test here, since front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(frames.size(), c.frames);
    EXPECT_EQ(frames.front(), c.first);
    EXPECT_EQ(frames.back(), c.last);
    // Only the first and last frames are compared in full; for those between, it is enough that
    // they stay within the window.
    for (const WindowFrame& f : frames) {
      EXPECT_TRUE(f.top >= w.top && f.left >= w.left && f.bottom <= w.bottom && f.right <= w.right)
          << f.top << "," << f.left << "," << f.bottom << "," << f.right;
    }
  }
  EXPECT_EQ(GrowthFrames(2, 10, 20, 17, 2)[1], (WindowFrame{9, 10, 13, 17}));  // held at 17
  // Codes on either side of 1 to 3 give an empty list, which means no animation.
  for (int grow : {-1, 0, 4}) EXPECT_TRUE(GrowthFrames(7, 16, 19, 64, grow).empty()) << grow;
}

// The window drawn with grow 0 is the pattern. Whatever the frames leave inside the window has to
// be covered by the final drawing, so a single differing cell would be a leftover.
TEST(ScreenWindow, GrownWindowLooksLikeAnUngrownOne) {
  Reset();
  DrawWindow(7, 16, 19, 64, 14, 1, 9, 4, -1, 0, "Title");
  // Has to be a copy, because the next Reset and drawing overwrite the cells of the screen.
  const Cells still = platform::TheScreen().cells;
  for (int grow = 1; grow <= 3; ++grow) {
    Reset();
    DrawWindow(7, 16, 19, 64, 14, 1, 9, 4, -1, grow, "Title");
    const Cells& grown = platform::TheScreen().cells;
    int differing = 0;
    for (size_t i = 0; i < grown.size(); ++i)
      differing += grown[i].ch != still[i].ch || grown[i].attr != still[i].attr;
    EXPECT_EQ(differing, 0) << "grow " << grow;
  }
}

// The calls ask for foreground 8, yet the colours expected are 0x7F and 0x70, since shaded borders
// choose their own foreground. The two arguments of -1 before the title turn off shadow and
// growth.
TEST(ScreenWindow, TheProgramsWindows) {
  struct Case {
    const char* what;
    int top, left, bottom, right, border;
  };
  const Case cases[] = {
      {"status screen frame", 7, 16, 19, 64, 8}, {"title box", 8, 17, 10, 63, 9},
      {"status box", 15, 18, 17, 62, 8},         {"progress box", 12, 18, 14, 62, 8},
      {"closing window", 6, 20, 18, 58, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    const Cells before = FillSentinel();
    DrawWindow(c.top, c.left, c.bottom, c.right, 8, 7, 0, c.border, -1, -1, "");
    // Only borders 8 and 9 occur in the table, so a border other than 8 is the sunken kind, with
    // light and dark exchanged.
    const bool raised = c.border == 8;
    const unsigned char light = raised ? 0x7F : 0x70, dark = raised ? 0x70 : 0x7F;
    struct Corner {
      int row, col;
      unsigned char ch, attr;
    };
    const Corner corners[] = {{c.top, c.left, 0xC9, light},
                              {c.top, c.right, 0xBB, dark},
                              {c.bottom, c.left, 0xC8, light},
                              {c.bottom, c.right, 0xBC, dark}};
    for (const Corner& k : corners) {
      EXPECT_EQ(platform::ReadCell(k.row, k.col).ch, k.ch) << k.row << "," << k.col;
      EXPECT_EQ(platform::ReadAttr(k.row, k.col), k.attr) << k.row << "," << k.col;
    }
    EXPECT_EQ(platform::ReadCell(c.top + 1, c.left).ch, 0xBA);
    EXPECT_EQ(platform::ReadCell(c.top, c.left + 1).ch, 0xCD);
    // The fill put letters everywhere, so a blank here proves that the interior was painted.
    EXPECT_EQ(platform::ReadCell(c.top + 1, c.left + 1).ch, ' ');
    EXPECT_EQ(ChangedOutside(before, {c.top, c.left, c.bottom, c.right}, -1), 0);
    EXPECT_EQ(platform::TheScreen().colour, raised ? 0x7F : 0x70);
    EXPECT_FALSE(platform::TheScreen().cursorVisible);
  }
}

// The outer frame must come first, because drawing a window blanks its interior and would wipe out
// boxes already there. The title box touches the outer sides, columns 17 and 63 beside 16 and 64,
// while the status box leaves one blank column on both sides.
TEST(ScreenWindow, StatusScreenFramesNest) {
  Reset();
  DrawWindow(7, 16, 19, 64, 8, 7, 0, 8, -1, -1, "");
  DrawWindow(8, 17, 10, 63, 8, 7, 0, 9, -1, -1, "");
  DrawWindow(15, 18, 17, 62, 8, 7, 0, 8, -1, -1, "");
  EXPECT_EQ(Glyphs(8, 16, 64), "║╔" + Repeat("═", 45) + "╗║");
  EXPECT_EQ(Glyphs(10, 16, 64), "║╚" + Repeat("═", 45) + "╝║");
  EXPECT_EQ(Glyphs(12, 16, 64), "║" + std::string(47, ' ') + "║");
  EXPECT_EQ(Glyphs(15, 16, 64), "║ ╔" + Repeat("═", 43) + "╗ ║");
  EXPECT_EQ(platform::ReadAttr(8, 17), 0x70);  // the sunken title box
  EXPECT_EQ(platform::ReadAttr(8, 63), 0x7F);
  EXPECT_EQ(platform::ReadAttr(8, 64), 0x70);  // the outer frame's right side
  EXPECT_EQ(platform::ReadAttr(15, 18), 0x7F);
  EXPECT_EQ(platform::ReadAttr(15, 62), 0x70);
}

// Every code and a coarse grid of coordinates in and out of range: no call
// touches a cell outside its window and shadow, and every call ends.
TEST(ScreenWindow, SweepStaysInsideWindowAndShadow) {
  // Works out the expected window apart from the drawer. Top 26 and bottom -1 become 24 and 2,
  // which is out of order, so ChangedOutside then allows no change at all.
  auto limited = [](int top, int left, int bottom, int right) {
    return Rect{std::clamp(top, 1, 24), std::clamp(left, 1, 80), std::clamp(bottom, 2, 25),
                std::clamp(right, 2, 80)};
  };
  int failures = 0;
  auto check = [&](int top, int left, int bottom, int right, int layout, int border, int shadow,
                   int grow, const std::string& title) {
    // Refilling before each call removes the previous window, so one Reset is enough for the whole
    // sweep.
    const Cells before = FillSentinel();
    DrawWindow(top, left, bottom, right, 7, 1, layout, border, shadow, grow, title);
    const Rect w = limited(top, left, bottom, right);
    const int changed = ChangedOutside(before, w, shadow);
    // Uses the limited edges, as the raw ones may lie off the screen. When the top is below the
    // bottom no cell is inside, so GrowthFrames has to return nothing there.
    for (const WindowFrame& f : GrowthFrames(w.top, w.left, w.bottom, w.right, grow)) {
      if (!Inside(w, f.top, f.left) || !Inside(w, f.bottom, f.right)) ++failures;
    }
    // The count rises only for a call with stray cells, and messages stop once it passes five, so
    // a general fault does not flood the log. Frames outside the window add to the same count
    // without a message; the check after the loops catches them.
    if (changed != 0 && ++failures <= 5) {
      ADD_FAILURE() << changed << " cells outside: " << top << "," << left << "," << bottom << ","
                    << right << " layout " << layout << " border " << border << " shadow " << shadow
                    << " grow " << grow;
    }
  };
  Reset();
  // Among these are the whole screen, a window in the bottom right corner whose shadow lies wholly
  // off the screen, and the smallest window, two by two with no interior.
  const Rect rects[] = {{7, 16, 19, 64}, {1, 1, 25, 80},   {20, 70, 25, 80},
                        {3, 5, 6, 7},    {24, 78, 25, 80}, {2, 2, 3, 3}};
  // Six rectangles with 12 borders, 12 layouts, 6 shadows and 6 growth codes make 31104 drawings.
  for (const Rect& r : rects)
    for (int border = -1; border <= 10; ++border)
      for (int layout = -1; layout <= 10; ++layout)
        for (int shadow : {-5, 0, 15, 16, 17, 18})
          for (int grow = -1; grow <= 4; ++grow)
            check(r.top, r.left, r.bottom, r.right, layout, border, shadow, grow, "Title");

  struct Style {
    int layout, border, shadow, grow;
  };
  const Style styles[] = {{0, 0, -1, 0}, {9, 8, 17, 1}, {6, 4, 8, 2},  {1, 9, 16, 3},
                          {4, 5, 0, 1},  {7, 6, 15, 2}, {8, 7, 16, 3}, {5, 1, 17, 0}};
  int combination = 0;
  for (int top : {-3, 0, 1, 2, 13, 23, 24, 25, 26})
    for (int left : {-3, 0, 1, 2, 40, 78, 79, 80, 81})
      for (int bottom : {-1, 1, 2, 3, 13, 24, 25, 26})
        for (int right : {0, 1, 2, 3, 40, 78, 79, 80, 81})
          for (int k : {0, 4}) {  // two styles for each corner pair, in turn
            // The counter rises with each call, so the first four corner pairs use styles 0 and 5,
            // 2 and 7, 4 and 1, 6 and 3, which is all eight. Nine values of right against this
            // cycle of four make the same right edge meet other styles at the next bottom.
            const Style& s = styles[(k + combination++) % 8];
            check(top, left, bottom, right, s.layout, s.border, s.shadow, s.grow, "Title");
          }
  EXPECT_EQ(failures, 0);
}

}  // namespace
