// The ANSI writer: a copy of the cell screen in, the bytes that show it on a
// terminal out. It remembers what the terminal shows (cells, caret, last
// attribute, cursor), so that it sends only the cells that changed, moves the
// caret only where it must and sends a colour only when it changes.
#pragma once

#include <array>
#include <string>

#include "platform/screen.h"

namespace platform {

// The screen as one write sends it: copied under the screen's lock, so that
// turning it into bytes and writing them holds nobody up.
struct ScreenFrame {
  std::array<Cell, kRows * kCols> cells{};
  int row = 1;
  int col = 1;
  bool cursorVisible = true;
};

// Copies the screen; the caller holds its lock.
ScreenFrame FrameOf(const Screen& screen);

// What the terminal is known to show. A fresh writer knows nothing.
struct AnsiWriter {
  std::array<Cell, kRows * kCols> sent{};
  std::array<bool, kRows * kCols> known{};
  // Per row: how many of its first cells are known, so that a row unchanged
  // since the last write is passed over with one comparison.
  std::array<int, kRows> knownCols{};
  int attr = -1;  // last attribute sent, -1 unknown
  int caretRow = -1;
  int caretCol = -1;
  int cursorShown = -1;  // -1 unknown
};

// The bytes that bring a terminal of termRows x termCols from what the
// writer knows to the frame. Cells beyond a smaller terminal are not sent.
// With utf8 the CP437 bytes go as their UTF-8 glyphs; otherwise as they are,
// but for the control ranges. No cell ever sends a control byte.
std::string WriteChanges(AnsiWriter& writer, const ScreenFrame& frame, bool utf8, int termRows,
                         int termCols);

}  // namespace platform
