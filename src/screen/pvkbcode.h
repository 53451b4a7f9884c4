// Framed windows and their shadows on the text screen.
#pragma once

#include <string>
#include <vector>

namespace candela {

// Draws a framed window whose edges are the cells (top, left) to (bottom,
// right). The coordinates are rounded to whole numbers and limited to the
// screen; codes out of range fall back (fore 7, back 0, layout 0, border 0,
// shadow none above 17, grow 0); a title longer than right - left - 4 is
// dropped. Afterwards the current colour is the title colour, and the cursor
// is hidden after a shaded border (6 to 9).
void DrawWindow(float top, float left, float bottom, float right, int fore, int back, int layout,
                int border, int shadow, int grow, const std::string& title);

// One frame of the opening animation: its edges, rows and columns from 1.
struct WindowFrame {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  bool operator==(const WindowFrame&) const = default;
};

// The frames the opening animation of a window draws, in order, given edges
// already limited to the screen. None for a grow other than 1, 2 or 3, or for
// edges out of order; every frame lies inside the window.
std::vector<WindowFrame> GrowthFrames(int top, int left, int bottom, int right, int grow);

// Lays the shadow of a window: 0-15 solid in that colour, 16 grey, 17
// dimming; any other kind does nothing. Cells off the screen are skipped.
void DrawShadow(int top, int left, int bottom, int right, int shadow);

// The foreground code of a cell: 0-15, plus 16 when it blinks.
int CellForeground(int row, int col);

}  // namespace candela
