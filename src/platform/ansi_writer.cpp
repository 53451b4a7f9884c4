/*
 * Turns a snapshot of the cell screen into the escape sequences and glyphs that bring a terminal
 * up to date. WriteChanges walks the rows, passes over what the writer already knows to be shown,
 * and uses the Append helpers for moves, colours and characters. It updates the writer as it goes,
 * so each returned string must reach the terminal whole and in order, or the writer's picture no
 * longer matches it.
 */
#include "platform/ansi_writer.h"

#include <cstring>

#include "platform/cp437.h"

namespace platform {

namespace {

// PC colour order (blue first) to ANSI order (red first).
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendSgr(std::string& out, unsigned char attr) {
  int fore = attr & 15;
  int back = (attr >> 4) & 7;
  // The leading 0 clears the last attribute, so a blink does not carry over; attribute 1Eh gives
  // 0;93;44.
  out += "\x1b[0";
  if (attr & 0x80) out += ";5";
  out += ';';
  out += std::to_string(fore < 8 ? 30 + kAnsiOf[fore] : 90 + kAnsiOf[fore - 8]);
  out += ';';
  out += std::to_string(40 + kAnsiOf[back]);
  out += 'm';
}

void AppendGlyph(std::string& out, unsigned char ch, bool utf8) {
  if (utf8) {
    out += Cp437Glyph(ch);
  } else if (ch >= 0x20 && ch <= 0xFE && ch != 0x7F && !(ch >= 0x80 && ch <= 0x9F)) {
    // 80h-9Fh are C1 controls to an eight-bit terminal (9Bh starts a
    // sequence): like the C0 range they never go as they are.
    out += static_cast<char>(ch);
  } else {
    out += ch == 0 || ch == 0xFF ? ' ' : '?';
  }
}

void AppendMove(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
}

}  // namespace

ScreenFrame FrameOf(const Screen& screen) {
  return ScreenFrame{screen.cells, screen.row, screen.col, screen.cursorVisible};
}

std::string WriteChanges(AnsiWriter& w, const ScreenFrame& frame, bool utf8, int termRows,
                         int termCols) {
  std::string out;
  const int rows = termRows < kRows ? termRows : kRows;
  const int cols = termCols < kCols ? termCols : kCols;
  static_assert(sizeof(Cell) == 2, "cells are compared as bytes");
  for (int row = 1; row <= rows; ++row) {
    const int start = (row - 1) * kCols;
    // Equal bytes are not enough: the sent cells start out at their defaults before the terminal
    // has shown anything, so the row must be known out to this width too.
    if (w.knownCols[row - 1] >= cols &&
        std::memcmp(&w.sent[start], &frame.cells[start], sizeof(Cell) * cols) == 0) {
      continue;
    }
    if (w.knownCols[row - 1] < cols) w.knownCols[row - 1] = cols;
    for (int col = 1; col <= cols; ++col) {
      const int i = start + (col - 1);
      const Cell& cell = frame.cells[i];
      if (w.known[i] && w.sent[i].ch == cell.ch && w.sent[i].attr == cell.attr) continue;
      if (w.caretRow != row || w.caretCol != col) AppendMove(out, row, col);
      if (w.attr != cell.attr) {
        AppendSgr(out, cell.attr);
        w.attr = cell.attr;
      }
      AppendGlyph(out, cell.ch, utf8);
      w.sent[i] = cell;
      w.known[i] = true;
      w.caretRow = row;
      w.caretCol = col + 1;
      if (w.caretCol > termCols) w.caretRow = w.caretCol = -1;  // pending wrap: unknown
    }
  }
  const int shown = frame.cursorVisible ? 1 : 0;
  // A hidden cursor is left where the last glyph put it; a shown one outside the part that fits is
  // not moved.
  if (shown && (w.caretRow != frame.row || w.caretCol != frame.col) && frame.row <= rows &&
      frame.col <= cols) {
    AppendMove(out, frame.row, frame.col);
    w.caretRow = frame.row;
    w.caretCol = frame.col;
  }
  if (shown != w.cursorShown) {
    out += shown ? "\x1b[?25h" : "\x1b[?25l";
    w.cursorShown = shown;
  }
  return out;
}

}  // namespace platform
