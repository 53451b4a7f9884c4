// The window drawer with any parameters: nothing is written outside the
// window and its shadow, a window that can be drawn covers all its cells,
// and the colour afterwards is the title colour.
//
// Input, parts separated by 1Eh: top, left, bottom, right (floats: "12.5",
// "nan", "-inf" or four bytes of a binary float), fore, back, layout,
// border, shadow, grow (ints: decimal or four binary bytes), and the title.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "screen/pvkbcode.h"

namespace {

// What every cell holds before the window is drawn; no window writes a NUL
// character except in its title.
constexpr platform::Cell kUntouched{0x00, 0x5A};

// An edge as the drawer takes it: the nearest whole number, halves away from
// zero, within lo..hi; NaN is lo.
int Edge(float value, int lo, int hi) {
  if (std::isnan(value) || value < static_cast<float>(lo)) return lo;
  if (value > static_cast<float>(hi)) return hi;
  return static_cast<int>(std::round(value));
}

int CodeOr(int value, int lo, int hi, int fallback) {
  return value >= lo && value <= hi ? value : fallback;
}

bool Within(int row, int col, int top, int left, int bottom, int right) {
  return row >= top && row <= bottom && col >= left && col <= right;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ResetForTest();
  const auto parts =
      fuzzing::SplitInput(std::string(reinterpret_cast<const char*>(data), size), 11);
  const float at[4] = {fuzzing::FloatOf(parts[0]), fuzzing::FloatOf(parts[1]),
                       fuzzing::FloatOf(parts[2]), fuzzing::FloatOf(parts[3])};
  int codes[6];
  for (int i = 0; i < 6; ++i) codes[i] = fuzzing::IntOf(parts[4 + i]);
  const std::string title = fuzzing::TextOf(parts[10]);

  platform::Screen& screen = platform::TheScreen();
  screen.cells.fill(kUntouched);
  candela::DrawWindow(at[0], at[1], at[2], at[3], codes[0], codes[1], codes[2], codes[3], codes[4],
                      codes[5], title);

  const int top = Edge(at[0], 1, 24), left = Edge(at[1], 1, 80);
  const int bottom = Edge(at[2], 2, 25), right = Edge(at[3], 2, 80);
  const bool drawn = bottom > top && right > left;
  const bool shadowed = drawn && codes[4] >= 0 && codes[4] <= 17;
  const bool titled =
      drawn && !title.empty() && static_cast<long>(title.size()) <= right - left - 4;

  for (int row = 1; row <= platform::kRows; ++row) {
    for (int col = 1; col <= platform::kCols; ++col) {
      const platform::Cell cell = screen.cells[(row - 1) * platform::kCols + (col - 1)];
      const bool untouched = cell.ch == kUntouched.ch && cell.attr == kUntouched.attr;
      const bool inWindow = drawn && Within(row, col, top, left, bottom, right);
      // The shadow: two columns right of the window from its second row, and
      // the row under it from its third column.
      const bool inShadow =
          shadowed && (Within(row, col, top + 1, right + 1, bottom + 1, right + 2) ||
                       Within(row, col, bottom + 1, left + 2, bottom + 1, right + 2));
      if (!inWindow && !inShadow) FUZZ_CHECK(untouched);
      const bool inTitle =
          titled && row == top && col > left && col <= left + static_cast<int>(title.size()) + 2;
      if (inWindow && !inTitle) FUZZ_CHECK(cell.ch != kUntouched.ch);
    }
  }

  const int border = CodeOr(codes[3], 0, 9, 0);
  const int fore = CodeOr(codes[0], 0, 31, 7);
  const int back = CodeOr(codes[1], 0, 7, 0);
  const int titleColour = border >= 6 ? (border == 6 || border == 8 ? 15 : 0) : fore;
  FUZZ_CHECK(screen.colour == platform::ColourAttr(titleColour, back));
  return 0;
}
