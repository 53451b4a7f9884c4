// The window drawer: parameter limits, row strings of the layouts, flat and
// shaded painting, the opening animation and the title.
#include <cmath>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "screen/glyphs.h"
#include "screen/pvkbcode.h"

namespace candela {

namespace {

// A coordinate as a whole number within lo..hi: the nearest whole number,
// halves away from zero. Limiting first keeps infinities and NaN (which
// becomes lo) away from the rounding.
int Coordinate(float value, int lo, int hi) {
  if (!(value >= static_cast<float>(lo))) return lo;
  if (value > static_cast<float>(hi)) return hi;
  return static_cast<int>(std::lround(value));
}

int CodeOr(int value, int lo, int hi, int fallback) {
  return value >= lo && value <= hi ? value : fallback;
}

enum class RowKind {
  kFullTop,
  kSplitTop,
  kBlank,
  kSplitBlank,
  kDivider,
  kCrossing,
  kOpening,
  kClosing,
  kFullBottom,
  kSplitBottom,
};

// The least number of rows for which each layout's rows are distinct.
constexpr int kLeastRows[10] = {2, 6, 4, 4, 2, 3, 3, 4, 4, 6};

bool IsSplit(int layout) {
  return layout == 4 || layout >= 6;
}

std::string Run(int count, unsigned char c) {
  return std::string(count > 0 ? count : 0, static_cast<char>(c));
}

// first, n x fill, last.
std::string Whole(unsigned char first, unsigned char fill, unsigned char last, int n) {
  return static_cast<char>(first) + Run(n, fill) + static_cast<char>(last);
}

// first, a x fill, middle, b x fill, last: the divider one column right of
// the middle when n is even.
std::string Split(unsigned char first, unsigned char fill, unsigned char middle, unsigned char last,
                  int n) {
  const int a = n % 2 ? (n - 1) / 2 : n / 2;
  const int b = n % 2 ? (n - 1) / 2 : n / 2 - 1;
  return static_cast<char>(first) + Run(a, fill) + static_cast<char>(middle) + Run(b, fill) +
         static_cast<char>(last);
}

std::string RowString(RowKind kind, const BorderGlyphs& g, int n) {
  switch (kind) {
    case RowKind::kFullTop:
      return Whole(g.topLeft, g.line, g.topRight, n);
    case RowKind::kSplitTop:
      return Split(g.topLeft, g.line, g.topTee, g.topRight, n);
    case RowKind::kBlank:
      return Whole(g.side, ' ', g.side, n);
    case RowKind::kSplitBlank:
      return Split(g.side, ' ', g.innerSide, g.side, n);
    case RowKind::kDivider:
      return Whole(g.leftTee, g.innerLine, g.rightTee, n);
    case RowKind::kCrossing:
      return Split(g.leftTee, g.innerLine, g.cross, g.rightTee, n);
    case RowKind::kOpening:
      return Split(g.leftTee, g.innerLine, g.innerTopTee, g.rightTee, n);
    case RowKind::kClosing:
      return Split(g.leftTee, g.innerLine, g.innerBottomTee, g.rightTee, n);
    case RowKind::kFullBottom:
      return Whole(g.bottomLeft, g.line, g.bottomRight, n);
    case RowKind::kSplitBottom:
      return Split(g.bottomLeft, g.line, g.bottomTee, g.bottomRight, n);
  }
  return {};
}

// The kind of each of the window's rows 1..rows (index 0 unused), set in the
// order the layouts are defined; a range i..j is empty when j < i.
std::vector<RowKind> LayoutRows(int layout, int rows) {
  std::vector<RowKind> kinds(rows + 1, RowKind::kBlank);
  auto set = [&](int from, int to, RowKind kind) {
    for (int k = from < 1 ? 1 : from; k <= to && k <= rows; ++k) kinds[k] = kind;
  };
  const int r = rows;
  const int m = rows / 2;
  using K = RowKind;
  switch (layout) {
    case 1:  // header and footer
      set(1, 1, K::kFullTop), set(2, 2, K::kBlank), set(3, 3, K::kDivider);
      set(4, r - 3, K::kBlank), set(r - 2, r - 2, K::kDivider), set(r - 1, r - 1, K::kBlank);
      set(r, r, K::kFullBottom);
      break;
    case 2:  // header
      set(1, 1, K::kFullTop), set(2, 2, K::kBlank), set(3, 3, K::kDivider);
      set(4, r - 1, K::kBlank), set(r, r, K::kFullBottom);
      break;
    case 3:  // footer
      set(1, 1, K::kFullTop), set(2, r - 3, K::kBlank), set(r - 2, r - 2, K::kDivider);
      set(r - 1, r - 1, K::kBlank), set(r, r, K::kFullBottom);
      break;
    case 4:  // two columns
      set(1, 1, K::kSplitTop), set(2, r - 1, K::kSplitBlank), set(r, r, K::kSplitBottom);
      break;
    case 5:  // upper and lower panes
      set(1, 1, K::kFullTop), set(2, m, K::kBlank), set(m + 1, m + 1, K::kDivider);
      set(m + 2, r - 1, K::kBlank), set(r, r, K::kFullBottom);
      break;
    case 6:  // four panes
      set(1, 1, K::kSplitTop), set(2, m, K::kSplitBlank), set(m + 1, m + 1, K::kCrossing);
      set(m + 2, r - 1, K::kSplitBlank), set(r, r, K::kSplitBottom);
      break;
    case 7:  // header over two columns
      set(1, 1, K::kFullTop), set(2, 2, K::kBlank), set(3, 3, K::kOpening);
      set(4, r - 1, K::kSplitBlank), set(r, r, K::kSplitBottom);
      break;
    case 8:  // two columns over a footer
      set(1, 1, K::kSplitTop), set(2, r - 3, K::kSplitBlank), set(r - 2, r - 2, K::kClosing);
      set(r - 1, r - 1, K::kBlank), set(r, r, K::kFullBottom);
      break;
    case 9:  // header, two columns, footer
      set(1, 1, K::kFullTop), set(2, 2, K::kBlank), set(3, 3, K::kOpening);
      set(4, r - 3, K::kSplitBlank), set(r - 2, r - 2, K::kClosing);
      set(r - 1, r - 1, K::kBlank), set(r, r, K::kFullBottom);
      break;
    default:  // plain
      set(1, 1, K::kFullTop), set(2, r - 1, K::kBlank), set(r, r, K::kFullBottom);
      break;
  }
  return kinds;
}

void WriteAt(int row, int col, const std::string& text) {
  platform::MoveCursor(row, col);
  platform::WriteText(text);
}

// A growth frame in the current colour, outer glyphs only.
void DrawFrame(const WindowFrame& f, const BorderGlyphs& g) {
  const int inner = f.right - f.left - 1;
  WriteAt(f.top, f.left, Whole(g.topLeft, g.line, g.topRight, inner));
  const std::string side = Whole(g.side, ' ', g.side, inner);
  for (int row = f.top + 1; row < f.bottom; ++row) WriteAt(row, f.left, side);
  WriteAt(f.bottom, f.left, Whole(g.bottomLeft, g.line, g.bottomRight, inner));
}

// Every row in the top-left colour but its last cell, which takes the
// bottom-right colour; the last row the other way round after its first cell.
void PaintShaded(const std::vector<std::string>& rows, int top, int left, int topLeftColour,
                 int bottomRightColour, int back) {
  const int count = static_cast<int>(rows.size()) - 1;
  for (int k = 1; k < count; ++k) {
    const std::string& row = rows[k];
    platform::MoveCursor(top + k - 1, left);
    if (k == 1) platform::ShowCursor(false);
    platform::SetColour(topLeftColour, back);
    platform::WriteText(row.substr(0, row.size() - 1));
    platform::SetColour(bottomRightColour, back);
    platform::WriteText(row.substr(row.size() - 1));
  }
  const std::string& last = rows[count];
  platform::MoveCursor(top + count - 1, left);
  platform::ShowCursor(false);
  platform::SetColour(topLeftColour, back);
  platform::WriteText(last.substr(0, 1));
  platform::SetColour(bottomRightColour, back);
  platform::WriteText(last.substr(1));
}

}  // namespace

std::vector<WindowFrame> GrowthFrames(int top, int left, int bottom, int right, int grow) {
  std::vector<WindowFrame> frames;
  if (grow < 1 || grow > 3 || bottom <= top || right <= left) return frames;
  int step = grow == 1 ? (right - left) / (bottom - top) : grow == 2 ? 3 : 1;
  if (step < 1) step = 1;  // a window taller than wide would never grow sideways
  int gl = left + (right - left) / 2;
  int gr = gl;
  int gt = top + (bottom - top) / 2;
  int gb = gt;
  while (gl > left + 1 || gt > top + 1) {
    if (gl > left) gl -= step;
    if (gr < right) gr += step;
    if (gt > top) --gt;
    if (gb < bottom) ++gb;
    if (gl < left) gl = left, gr = right;
    if (gt < top) gt = top, gb = bottom;
    // With an odd width gl can land on left while gr is one short; the next
    // step would carry gr past the window, where nothing would cover it.
    if (gr > right) gr = right;
    frames.push_back({gt, gl, gb, gr});
  }
  return frames;
}

void DrawWindow(float topAt, float leftAt, float bottomAt, float rightAt, int fore, int back,
                int layout, int border, int shadow, int grow, const std::string& title) {
  const int top = Coordinate(topAt, 1, 24);
  const int left = Coordinate(leftAt, 1, 80);
  const int bottom = Coordinate(bottomAt, 2, 25);
  const int right = Coordinate(rightAt, 2, 80);
  fore = CodeOr(fore, 0, 31, 7);
  back = CodeOr(back, 0, 7, 0);
  layout = CodeOr(layout, 0, 9, 0);
  border = CodeOr(border, 0, 9, 0);
  if (shadow > 17) shadow = -1;
  grow = CodeOr(grow, 0, 3, 0);
  const bool fits = static_cast<long>(title.size()) <= right - left - 4;

  const bool shaded = border >= 6;
  const bool raised = border == 6 || border == 8;
  const int topLeftColour = raised ? 15 : 0;
  const int bottomRightColour = raised ? 0 : 15;
  const int titleColour = shaded ? topLeftColour : fore;

  const int rows = bottom - top + 1;
  const int n = right - left - 1;
  if (rows < 2 || n < 0) {
    // Edges out of order: no frame can be composed, so no cell is touched;
    // the colour and cursor are left as after a drawn window.
    if (shaded) platform::ShowCursor(false);
    platform::SetColour(titleColour, back);
    return;
  }
  if (rows < kLeastRows[layout] || (IsSplit(layout) && n < 1)) layout = 0;

  const BorderGlyphs& g = GlyphsOf(border);
  const std::vector<RowKind> kinds = LayoutRows(layout, rows);
  std::vector<std::string> strings(rows + 1);
  for (int k = 1; k <= rows; ++k) strings[k] = RowString(kinds[k], g, n);

  platform::SetColour(fore, back);
  for (const WindowFrame& frame : GrowthFrames(top, left, bottom, right, grow)) DrawFrame(frame, g);

  if (shaded) {
    PaintShaded(strings, top, left, topLeftColour, bottomRightColour, back);
  } else {
    for (int k = 1; k <= rows; ++k) WriteAt(top + k - 1, left, strings[k]);
  }

  if (shadow >= 0) DrawShadow(top, left, bottom, right, shadow);

  platform::SetColour(titleColour, back);
  if (fits && !title.empty()) {
    WriteAt(top, left + 1,
            static_cast<char>(g.titleOpen) + title + static_cast<char>(g.titleClose));
  }
}

}  // namespace candela
