// The 25 x 80 text screen in memory: the only screen the program writes to.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <string>

namespace platform {

constexpr int kRows = 25;
constexpr int kCols = 80;

struct Cell {
  unsigned char ch = ' ';
  unsigned char attr = 0x07;
};

struct Screen {
  std::array<Cell, kRows * kCols> cells{};
  unsigned char colour = 0x07;  // current colour, an attribute byte
  int row = 1;                  // cursor, 1-based
  int col = 1;
  bool cursorVisible = true;
  // Held by every screen operation; the clock's thread draws under it too.
  std::recursive_mutex lock;
  // Set by every change of the cells or the cursor; whatever shows the
  // screen clears it when it has sent them.
  std::atomic<bool> changed{false};
};

Screen& TheScreen();

// Attribute from a colour pair: foreground 0-15, or 16-31 for blinking 0-15.
unsigned char ColourAttr(int fore, int back);

// Current colour and cursor.
void SetColour(int fore, int back);
void SetColourAttr(unsigned char attr);
void MoveCursor(int row, int col);
void ShowCursor(bool visible);

// Writes text at the cursor in the current colour; the cursor moves past it.
// Text past the right edge goes on in the next row; past the last cell it is
// dropped.
void WriteText(const std::string& text);
// Moves the cursor to column 1 of the next row (the last row stays put).
void NewLine();

// Fills the screen with blanks in the current colour; the cursor goes home.
void ClearScreen();

// Puts text into cells from (row, col) on without moving the cursor; attr < 0
// keeps the cells' attributes. Wraps like WriteText.
void PutText(int row, int col, const std::string& text, int attr);

// Direct cell access; cells outside the screen read as 0 and are not written.
Cell ReadCell(int row, int col);
unsigned char ReadAttr(int row, int col);
void WriteAttr(int row, int col, unsigned char attr);

// The screen's rows as CP437 text, for tests: row is 1-based.
std::string RowText(int row);

// Blank screen, colour 07h, cursor home and visible.
void ResetScreen();

}  // namespace platform
