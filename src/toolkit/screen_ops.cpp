// Screen output and pauses of the toolkit.
#include "platform/console.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "platform/time.h"
#include "toolkit/toolkit.h"

namespace toolkit {

int MakeAttr(int fg, int bg) {
  // Adding 16 before the second remainder brings negative colours into 0-15: -1 counts as 15. For
  // fg 30 on bg 1 the result is 16 + 14 + 128 = 158.
  int attr = (((bg % 16) + 16) % 16) * 16 + (((fg % 16) + 16) % 16);
  if (fg >= 16 && fg <= 31) attr += 128;
  return attr;
}

void PrintAt(int row, int col, const std::string& text, int attr) {
  row = row < 1 ? 1 : row > platform::kRows ? platform::kRows : row;
  col = col < 1 ? 1 : col > platform::kCols ? platform::kCols : col;
  platform::PutText(row, col, text, attr);
  platform::EchoText(text);
}

void WipeScreen(int pause, int attr) {
  // Each pass blanks every eighth cell from its offset on, so the eight offsets together cover the
  // screen once.
  static constexpr int kOrder[8] = {0, 7, 1, 6, 2, 5, 3, 4};
  for (int pass : kOrder) {
    DelayMs(pause);
    platform::Screen& s = platform::TheScreen();
    {
      // Held for one pass only, so that the clock can draw during the pauses.
      std::lock_guard hold(s.lock);
      for (int i = pass; i < platform::kRows * platform::kCols; i += 8)
        s.cells[i] = platform::Cell{' ', static_cast<unsigned char>(attr)};
    }
    s.changed.store(true, std::memory_order_relaxed);
  }
}

void ClearToEnd(int below, int attr) {
  platform::Screen& s = platform::TheScreen();
  {
    std::lock_guard hold(s.lock);
    // Row and column count from 1, cells from 0: with 80 columns, row 3, column 5 is cell 164.
    int start = (s.row - 1) * platform::kCols + (s.col - 1);
    // Read before the loop below overwrites that cell.
    unsigned char fill = static_cast<unsigned char>(attr == 0 ? s.cells[start].attr : attr);
    int end = below != 0 ? platform::kRows * platform::kCols : s.row * platform::kCols;
    for (int i = start; i < end; ++i) s.cells[i] = platform::Cell{' ', fill};
  }
  s.changed.store(true, std::memory_order_relaxed);
}

void DelayMs(int ms) {
  platform::Pause(ms);
  // Checked after the wait, so a wipe looks for a signal before each of its passes.
  platform::CheckSignal();
}

}  // namespace toolkit
