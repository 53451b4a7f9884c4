// The box-drawing characters of the ten border styles.
#pragma once

namespace candela {

// The seventeen roles of a border style, each a CP437 character code. The
// inner roles draw the dividers; only styles 4 and 5 give them another
// weight than the frame.
struct BorderGlyphs {
  unsigned char topLeft;
  unsigned char topRight;
  unsigned char bottomLeft;
  unsigned char bottomRight;
  unsigned char side;
  unsigned char line;
  unsigned char leftTee;
  unsigned char rightTee;
  unsigned char topTee;
  unsigned char bottomTee;
  unsigned char cross;
  unsigned char titleOpen;
  unsigned char titleClose;
  unsigned char innerSide;
  unsigned char innerLine;
  unsigned char innerTopTee;
  unsigned char innerBottomTee;
};

// The glyphs of border style 0 to 9 (styles 6 and 7 draw like 0, 8 and 9
// like 1); any other style gets those of style 0.
const BorderGlyphs& GlyphsOf(int border);

}  // namespace candela
