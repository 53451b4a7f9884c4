/*
 * Keeps one shared grid of character and attribute cells, with a cursor and a current colour, and
 * changes it under a recursive lock. Text goes in through PutCells, which treats the grid as one
 * run of cells, row after row: WriteText starts at the cursor and moves it, while PutText starts
 * where it is told and leaves the cursor alone. Changes to the cells or the cursor set the changed
 * flag, which tells the terminal's sender that there is something to send; a new current colour
 * alone does not.
 */
#include "platform/screen.h"

namespace platform {

namespace {

Cell* CellAt(Screen& s, int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return nullptr;
  // Row 2, column 1 is index (2 - 1) * 80 + 0 = 80.
  return &s.cells[(row - 1) * kCols + (col - 1)];
}

// Writes from the cell index on, wrapping as display memory does; returns the
// index after the last cell written.
int PutCells(Screen& s, int index, const std::string& text, int attr) {
  // From index 1995 there is room for 2000 - 1995 = 5 cells, so a text of eight bytes loses its
  // last three.
  const int room = kRows * kCols - index;
  if (room <= 0) return index;
  const int n = static_cast<int>(text.size()) < room ? static_cast<int>(text.size()) : room;
  Cell* cell = &s.cells[index];
  // Plain loops over plain pointers, which the compiler turns into vector
  // stores: the scan writes a line per record.
  const unsigned char* in = reinterpret_cast<const unsigned char*>(text.data());
  if (attr >= 0) {
    const unsigned char a = static_cast<unsigned char>(attr);
    for (int i = 0; i < n; ++i) {
      cell[i].ch = in[i];
      cell[i].attr = a;
    }
  } else {
    for (int i = 0; i < n; ++i) cell[i].ch = in[i];
  }
  return index + n;
}

}  // namespace

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

unsigned char ColourAttr(int fore, int back) {
  // Fore 14 on back 1 gives 0x10 | 0x0E = 0x1E; fore 30 has the same low four bits and gains 0x80
  // below, giving 0x9E.
  int attr = ((back & 7) << 4) | (fore & 15);
  if (fore >= 16 && fore <= 31) attr |= 0x80;
  return static_cast<unsigned char>(attr);
}

void SetColour(int fore, int back) {
  SetColourAttr(ColourAttr(fore, back));
}

void SetColourAttr(unsigned char attr) {
  Screen& s = TheScreen();
  std::lock_guard hold(s.lock);
  s.colour = attr;
}

void MoveCursor(int row, int col) {
  Screen& s = TheScreen();
  std::lock_guard hold(s.lock);
  s.row = row < 1 ? 1 : row > kRows ? kRows : row;
  s.col = col < 1 ? 1 : col > kCols ? kCols : col;
  s.changed.store(true, std::memory_order_relaxed);
}

void ShowCursor(bool visible) {
  Screen& s = TheScreen();
  std::lock_guard hold(s.lock);
  s.cursorVisible = visible;
  s.changed.store(true, std::memory_order_relaxed);
}

void WriteText(const std::string& text) {
  Screen& s = TheScreen();
  {
    std::lock_guard hold(s.lock);
    int end = PutCells(s, (s.row - 1) * kCols + (s.col - 1), text, s.colour);
    // Text that reaches the last cell ends at index 2000, which would put the cursor in row 26;
    // held at 1999, it stays at row 25, column 80.
    if (end >= kRows * kCols) end = kRows * kCols - 1;
    s.row = end / kCols + 1;
    s.col = end % kCols + 1;
  }
  s.changed.store(true, std::memory_order_relaxed);
}

void NewLine() {
  Screen& s = TheScreen();
  std::lock_guard hold(s.lock);
  if (s.row < kRows) ++s.row;
  s.col = 1;
  s.changed.store(true, std::memory_order_relaxed);
}

void ClearScreen() {
  Screen& s = TheScreen();
  {
    std::lock_guard hold(s.lock);
    for (Cell& cell : s.cells) cell = Cell{' ', s.colour};
    s.row = 1;
    s.col = 1;
  }
  s.changed.store(true, std::memory_order_relaxed);
}

void PutText(int row, int col, const std::string& text, int attr) {
  Screen& s = TheScreen();
  // A start outside the grid drops the whole text: column 81 does not carry over into the next
  // row.
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  {
    std::lock_guard hold(s.lock);
    PutCells(s, (row - 1) * kCols + (col - 1), text, attr);
  }
  s.changed.store(true, std::memory_order_relaxed);
}

Cell ReadCell(int row, int col) {
  Screen& s = TheScreen();
  std::lock_guard hold(s.lock);
  Cell* cell = CellAt(s, row, col);
  return cell ? *cell : Cell{0, 0};
}

unsigned char ReadAttr(int row, int col) {
  return ReadCell(row, col).attr;
}

void WriteAttr(int row, int col, unsigned char attr) {
  Screen& s = TheScreen();
  {
    std::lock_guard hold(s.lock);
    if (Cell* cell = CellAt(s, row, col)) cell->attr = attr;
  }
  s.changed.store(true, std::memory_order_relaxed);
}

std::string RowText(int row) {
  Screen& s = TheScreen();
  std::lock_guard hold(s.lock);
  std::string text;
  for (int col = 1; col <= kCols; ++col) text += static_cast<char>(CellAt(s, row, col)->ch);
  return text;
}

void ResetScreen() {
  Screen& s = TheScreen();
  std::lock_guard hold(s.lock);
  // Cell's own defaults, whatever the current colour is, where ClearScreen fills with that colour.
  s.cells.fill(Cell{});
  s.colour = 0x07;
  s.row = 1;
  s.col = 1;
  s.cursorVisible = true;
  s.changed.store(true, std::memory_order_relaxed);
}

}  // namespace platform
