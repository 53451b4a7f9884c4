// Framed windows and their shadows on the text screen.
#pragma once

#include <string>

namespace candela {

void DrawWindow(float top, float left, float bottom, float right, int fore, int back, int layout,
                int border, int shadow, int grow, const std::string& title);

void DrawShadow(int top, int left, int bottom, int right, int shadow);

// The foreground code of a cell: 0-15, plus 16 when it blinks.
int CellForeground(int row, int col);

// B000h for a monochrome adapter, B800h otherwise.
unsigned VideoSegment();

}  // namespace candela
