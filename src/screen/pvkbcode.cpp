// Placeholder: replaced by the real implementation.
#include "screen/pvkbcode.h"
namespace candela {
void DrawWindow(float, float, float, float, int, int, int, int, int, int, const std::string&) {}
void DrawShadow(int, int, int, int, int) {}
int CellForeground(int, int) { return 0; }
unsigned VideoSegment() { return 0xB800; }
}
