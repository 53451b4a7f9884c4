// Window shadows: an L-shaped band one row below a window and two columns to
// its right, solid, grey or dimming.
#include <algorithm>
#include <string>

#include "platform/screen.h"
#include "screen/pvkbcode.h"

namespace candela {

namespace {

constexpr char kFullBlock = '\xDB';

bool OnScreen(int row, int col) {
  return row >= 1 && row <= platform::kRows && col >= 1 && col <= platform::kCols;
}

// Writes count full blocks from (row, col) on, keeping to the cells of that
// row that are on the screen (a write past column 80 would go on in the next
// row).
void SolidRun(int row, int col, int count) {
  if (row < 1 || row > platform::kRows) return;
  int first = std::max(col, 1);
  int last = std::min(col + count - 1, platform::kCols);
  if (last < first) return;
  platform::MoveCursor(row, first);
  platform::WriteText(std::string(last - first + 1, kFullBlock));
}

// Clears the intensity and background bits of a cell, keeping its blink bit.
void Dim(int row, int col) {
  if (!OnScreen(row, col)) return;
  int code = CellForeground(row, col);
  const int blink = code > 15 ? 128 : 0;
  if (code > 7) code = code % 8 + blink;
  platform::WriteAttr(row, col, static_cast<unsigned char>(code));
}

void Grey(int row, int col) {
  if (OnScreen(row, col)) platform::WriteAttr(row, col, 0x07);
}

}  // namespace

void DrawShadow(int top, int left, int bottom, int right, int shadow) {
  if (shadow < 0 || shadow > 17) return;
  // Only rows of the screen are visited, however far the edges lie.
  const int firstRow = std::max(top + 1, 1);
  const int lastRow = std::min(bottom + 1, platform::kRows);
  const int firstCol = std::max(left + 2, 1);
  const int lastCol = std::min(right + 2, platform::kCols);
  if (shadow <= 15) {
    platform::SetColour(shadow, 0);
    for (int row = firstRow; row <= lastRow; ++row) SolidRun(row, right + 1, 2);
    SolidRun(bottom + 1, left + 2, right - left);
  } else if (shadow == 16) {
    for (int row = firstRow; row <= lastRow; ++row) Grey(row, right + 1), Grey(row, right + 2);
    for (int col = firstCol; col <= lastCol; ++col) Grey(bottom + 1, col);
  } else {
    // The right strip stops a row short: its last two cells belong to the
    // bottom strip, so that no cell is dimmed twice.
    for (int row = firstRow; row <= std::min(bottom, platform::kRows); ++row) {
      Dim(row, right + 1), Dim(row, right + 2);
    }
    for (int col = firstCol; col <= lastCol; ++col) Dim(bottom + 1, col);
  }
}

int CellForeground(int row, int col) {
  const int attr = platform::ReadAttr(row, col);
  return attr < 128 ? attr & 15 : (attr - 128) % 16 + 16;
}

}  // namespace candela
