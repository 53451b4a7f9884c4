// The toolkit's character filter.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/toolkit.h"

namespace {

TEST(StripChars, RemovesEveryCharacterOfTheSet) {
  // NUL is an ordinary character in both text and set, so those strings are built with explicit
  // lengths.
  struct Case {
    std::string text, set, kept;
  } cases[] = {{"Sydney, NSW 2000", "1234567890,." + std::string(1, '\0'), "Sydney NSW "},
               {std::string("ANN\0IE", 6), std::string(1, '\0'), "ANNIE"},
               {"\"Big Board\"", "\"", "Big Board"},
               {"", "x", ""}};
  // Each case is copied because StripChars may change its text.
  for (Case c : cases) {
    int length = toolkit::StripChars(c.text, c.set);
    // Only the first length characters count as the result.
    EXPECT_EQ(c.text.substr(0, length), c.kept);
  }
}

}  // namespace
