// The terminal renderer: what a screen of cells sends to a terminal.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "test_support.h"

namespace {

class Render : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::PinMoment(2026, 3, 5); }
};

TEST_F(Render, BoxGlyphsGoOutAsUtf8) {
  platform::PutText(1, 1, "\xC9\xCD\xBB\xBA\xC8\xBC", 0x07);
  std::string out = platform::RenderForTest(true);
  EXPECT_NE(out.find("╔═╗║╚╝"), std::string::npos);
}

TEST_F(Render, PcColoursMapToAnsiColours) {
  // PC colour 1 is blue and 4 is red; ANSI has them the other way round.
  platform::PutText(1, 1, "B", 0x01);  // blue on black
  platform::PutText(1, 2, "R", 0x40);  // black on red
  platform::PutText(1, 3, "Y", 0x9E);  // blinking yellow on blue
  std::string out = platform::RenderForTest(true);
  EXPECT_NE(out.find("\x1b[0;34;40mB"), std::string::npos);
  EXPECT_NE(out.find("\x1b[0;30;41mR"), std::string::npos);
  EXPECT_NE(out.find("\x1b[0;5;93;44mY"), std::string::npos);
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
    std::string out = platform::RenderForTest(utf8);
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
  std::string out = platform::RenderForTest(true);
  EXPECT_NE(out.find("☺☻♥♦"), std::string::npos);
  EXPECT_NE(out.find("→←∟↔▲▼⌂"), std::string::npos);
}

TEST_F(Render, CellsBeyondASmallerTerminalAreNotDrawn) {
  platform::PutText(1, 79, "XY", 0x07);
  platform::PutText(25, 1, "Z", 0x07);
  std::string out = platform::RenderForTest(true, 24, 78);
  EXPECT_EQ(out.find('X'), std::string::npos);
  EXPECT_EQ(out.find('Z'), std::string::npos);
  EXPECT_NE(platform::RenderForTest(true).find("XY"), std::string::npos);
}

TEST_F(Render, CursorVisibilityFollowsTheScreen) {
  platform::ShowCursor(false);
  EXPECT_NE(platform::RenderForTest(true).find("\x1b[?25l"), std::string::npos);
  platform::ShowCursor(true);
  platform::MoveCursor(20, 1);
  std::string out = platform::RenderForTest(true);
  EXPECT_NE(out.find("\x1b[20;1H\x1b[?25h"), std::string::npos);
}

TEST(Cp437, EveryByteHasOneGlyphWithoutControlCharacters) {
  for (int c = 0; c < 256; ++c) {
    std::string glyph = platform::Cp437Glyph(static_cast<unsigned char>(c));
    ASSERT_FALSE(glyph.empty());
    for (unsigned char b : glyph) EXPECT_FALSE(b < 0x20 || b == 0x7F) << "byte " << c;
  }
  EXPECT_EQ(platform::Cp437ToUtf8("1.04\xE1"), "1.04ß");
  EXPECT_EQ(platform::Cp437ToUtf8("\xDB\xB0\xFE"), "█░■");
}

}  // namespace
