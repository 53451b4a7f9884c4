#include "screen/glyphs.h"

namespace candela {

namespace {

// Field order: corners TL TR BL BR, Side, Line, tees L R T B, Cross, title
// open and close, then the inner Side, Line, top tee and bottom tee.
constexpr BorderGlyphs kSets[6] = {
    // single: ┌┐└┘ │ ─ ├┤┬┴ ┼ ┤├ │ ─ ┬┴
    {218, 191, 192, 217, 179, 196, 195, 180, 194, 193, 197, 180, 195, 179, 196, 194, 193},
    // double: ╔╗╚╝ ║ ═ ╠╣╦╩ ╬ ╡╞ ║ ═ ╦╩
    {201, 187, 200, 188, 186, 205, 204, 185, 203, 202, 206, 181, 198, 186, 205, 203, 202},
    // double verticals, single horizontals: ╓╖╙╜ ║ ─ ╟╢╥╨ ╫ ┤├ ║ ─ ╥╨
    {214, 183, 211, 189, 186, 196, 199, 182, 210, 208, 215, 180, 195, 186, 196, 210, 208},
    // single verticals, double horizontals: ╒╕╘╛ │ ═ ╞╡╤╧ ╪ ╡╞ │ ═ ╤╧
    {213, 184, 212, 190, 179, 205, 198, 181, 209, 207, 216, 181, 198, 179, 205, 209, 207},
    // double frame, single dividers: ╔╗╚╝ ║ ═ ╟╢╤╧ ┼ ╡╞ │ ─ ┬┴
    {201, 187, 200, 188, 186, 205, 199, 182, 209, 207, 197, 181, 198, 179, 196, 194, 193},
    // single frame, double dividers: ┌┐└┘ │ ─ ╞╡╥╨ ╬ ┤├ ║ ═ ╦╩
    {218, 191, 192, 217, 179, 196, 198, 181, 210, 208, 206, 180, 195, 186, 205, 203, 202},
};

// The glyph set of each border style; the shaded styles reuse 0 and 1.
constexpr int kSetOfBorder[10] = {0, 1, 2, 3, 4, 5, 0, 0, 1, 1};

}  // namespace

const BorderGlyphs& GlyphsOf(int border) {
  if (border < 0 || border > 9) border = 0;
  return kSets[kSetOfBorder[border]];
}

}  // namespace candela
