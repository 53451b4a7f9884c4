/*
 * Checks CentreText against a table of texts and field widths, then against a text holding
 * terminal escape bytes. The result is exactly as wide as the field: short texts are padded on
 * both sides, long ones cut, and a zero or negative width gives an empty text.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "text/centre.h"

namespace candela {
namespace {

using testing_support::Blanks;

struct CentreCase {
  std::string text;
  int width;
  std::string expected;
};

TEST(CentreText, PadsCutsAndHandlesEdgeWidths) {
  const std::string big = "B I G    H A P P Y    B I R T H D A Y";
  const std::string text58(58, 'x');
  const std::string text57(57, 'y');
  const std::string text90 = std::string(78, 'a') + std::string(12, 'b');
  // An odd spare blank goes to the right: big has 37 characters, so 78 leaves 41, split 20 and 21.
  const CentreCase cases[] = {
      {big, 78, Blanks(20) + big + Blanks(21)},
      {text58, 78, Blanks(10) + text58 + Blanks(10)},
      {text57, 78, Blanks(10) + text57 + Blanks(11)},
      {"abcde", 5, "abcde"},
      {"abcd", 5, "abcd "},
      {"", 78, Blanks(78)},
      {text90, 78, std::string(78, 'a')},
      {"abc", 0, ""},
      {"", 0, ""},
      {"abc", -5, ""},
      {"ab", 6, "  ab  "},
  };
  for (const CentreCase& c : cases) {
    EXPECT_EQ(CentreText(c.text, c.width), c.expected) << '"' << c.text << "\" in " << c.width;
  }
}

TEST(CentreText, CountsEscapeBytesAsCharacters) {
  // Colour lines are centred in wider fields because their escape bytes count.
  const std::string coloured = "\x1b[1;33mHi\x1b[0m";  // 13 bytes
  // 17 less 13 leaves four blanks, two a side.
  EXPECT_EQ(CentreText(coloured, 17), "  " + coloured + "  ");
}

}  // namespace
}  // namespace candela
