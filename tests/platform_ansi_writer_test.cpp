// The ANSI writer: what a screen of cells sends to a terminal.
#include <gtest/gtest.h>

#include "platform/ansi_writer.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "test_support.h"

namespace {

// What the writer sends for the whole screen to a terminal that shows nothing yet.
std::string WriteFresh(bool utf8, int termRows = 25, int termCols = 80) {
  platform::AnsiWriter fresh;
  std::lock_guard hold(platform::TheScreen().lock);
  return platform::WriteChanges(fresh, platform::FrameOf(platform::TheScreen()), utf8, termRows,
                                termCols);
}

class Render : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::PinMoment(2026, 3, 5); }
};

TEST_F(Render, BoxGlyphsGoOutAsUtf8) {
  platform::PutText(1, 1, "\xC9\xCD\xBB\xBA\xC8\xBC", 0x07);
  std::string out = WriteFresh(true);
  EXPECT_NE(out.find("╔═╗║╚╝"), std::string::npos);
}

TEST_F(Render, PcColoursMapToAnsiColours) {
  // PC colour numbers run black, blue, green, cyan, red, magenta, brown,
  // light grey, then the bright forms; ANSI runs black, red, green, yellow,
  // blue, magenta, cyan, white.
  struct Colour {
    int pc, foreground, background;  // background -1: a PC background is 0-7 only
  } colours[] = {{0, 30, 40},  {1, 34, 44},  {2, 32, 42},  {3, 36, 46}, {4, 31, 41},  {5, 35, 45},
                 {6, 33, 43},  {7, 37, 47},  {8, 90, -1},  {9, 94, -1}, {10, 92, -1}, {11, 96, -1},
                 {12, 91, -1}, {13, 95, -1}, {14, 93, -1}, {15, 97, -1}};
  for (const Colour& c : colours) {
    SCOPED_TRACE("PC colour " + std::to_string(c.pc));
    testing_support::PinMoment(2026, 3, 5);
    platform::PutText(1, 1, "F", static_cast<unsigned char>(c.pc));  // on black
    if (c.background >= 0) platform::PutText(1, 2, "B", static_cast<unsigned char>(c.pc << 4 | 15));
    std::string out = WriteFresh(true);
    EXPECT_NE(out.find("\x1b[0;" + std::to_string(c.foreground) + ";40mF"), std::string::npos);
    if (c.background >= 0) {
      EXPECT_NE(out.find("\x1b[0;97;" + std::to_string(c.background) + "mB"), std::string::npos);
    }
  }
  platform::PutText(1, 3, "Y", 0x9E);  // blinking yellow on blue
  EXPECT_NE(WriteFresh(true).find("\x1b[0;5;93;44mY"), std::string::npos);
}

TEST_F(Render, ControlBytesInCellsNeverReachTheTerminal) {
  std::string controls;
  for (int c = 1; c < 0x20; ++c) controls += static_cast<char>(c);
  controls += '\x7F';
  platform::PutText(3, 1, controls, 0x07);
  std::string c1;
  for (int c = 0x80; c < 0xA0; ++c) c1 += static_cast<char>(c);
  platform::PutText(4, 1,
                    c1 + "\x9B"
                         "2J",
                    0x07);
  for (bool utf8 : {true, false}) {
    std::string out = WriteFresh(utf8);
    // Strip the escape sequences the renderer itself sends; nothing else may be a control byte.
    std::string rest;
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i] == '\x1b') {
        while (i < out.size() &&
               !((out[i] >= 'A' && out[i] <= 'Z') || (out[i] >= 'a' && out[i] <= 'z')))
          ++i;
        continue;
      }
      rest += out[i];
    }
    for (unsigned char c : rest) EXPECT_FALSE(c < 0x20 || c == 0x7F) << "byte " << int(c);
    // Nor, to an eight-bit terminal, a C1 control such as 9Bh.
    if (!utf8) {
      for (unsigned char c : rest) EXPECT_FALSE(c >= 0x80 && c <= 0x9F) << "byte " << int(c);
    }
  }
  std::string out = WriteFresh(true);
  EXPECT_NE(out.find("☺☻♥♦"), std::string::npos);
  EXPECT_NE(out.find("→←∟↔▲▼⌂"), std::string::npos);
}

TEST_F(Render, CellsBeyondASmallerTerminalAreNotDrawn) {
  platform::PutText(1, 79, "XY", 0x07);
  platform::PutText(25, 1, "Z", 0x07);
  std::string out = WriteFresh(true, 24, 78);
  EXPECT_EQ(out.find('X'), std::string::npos);
  EXPECT_EQ(out.find('Z'), std::string::npos);
  EXPECT_NE(WriteFresh(true).find("XY"), std::string::npos);
}

TEST_F(Render, CursorVisibilityFollowsTheScreen) {
  platform::ShowCursor(false);
  EXPECT_NE(WriteFresh(true).find("\x1b[?25l"), std::string::npos);
  platform::ShowCursor(true);
  platform::MoveCursor(20, 1);
  std::string out = WriteFresh(true);
  EXPECT_NE(out.find("\x1b[20;1H\x1b[?25h"), std::string::npos);
}

// The PC's glyphs as Unicode code points, written out apart from the
// renderer's own table: the control range as its pictures, 00h a blank.
constexpr char32_t kCp437[160] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  //
    // 20h-7Eh are ASCII, filled in below; 7Fh is the house.
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

std::string Utf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

TEST(AnsiWriterCp437, EveryByteHasOneGlyphWithoutControlCharacters) {
  for (int c = 0; c < 256; ++c) {
    std::string glyph = platform::Cp437Glyph(static_cast<unsigned char>(c));
    ASSERT_FALSE(glyph.empty());
    for (unsigned char b : glyph) EXPECT_FALSE(b < 0x20 || b == 0x7F) << "byte " << c;
  }
  EXPECT_EQ(platform::Cp437ToUtf8("\xDB\xB0\xFE"), "█░■");
}

TEST(AnsiWriterCp437, EveryByteHasThePcsGlyph) {
  // The table above leaves 20h-7Fh out; they are placed here.
  char32_t glyphs[256];
  for (int c = 0; c < 256; ++c) glyphs[c] = c < 0x20 ? kCp437[c] : c >= 0x80 ? kCp437[c - 0x60] : c;
  glyphs[0x7F] = 0x2302;
  std::string all, utf8;
  for (int c = 0; c < 256; ++c) {
    all += static_cast<char>(c);
    utf8 += Utf8(glyphs[c]);
    EXPECT_EQ(platform::Cp437Glyph(static_cast<unsigned char>(c)), Utf8(glyphs[c])) << "byte " << c;
  }
  EXPECT_EQ(platform::Cp437ToUtf8(all), utf8);
  EXPECT_EQ(platform::Cp437ToUtf8("1.04\xE1"), "1.04ß");
}

}  // namespace
