// The names of candela.skip and how a user's name is matched against them.
#include <gtest/gtest.h>

#include "birthdays/left_out.h"

namespace {

TEST(LeftOutNames, CommentsAndBlankLinesNameNobody) {
  const candela::LeftOut leftOut =
      candela::LeftOutOf({"# the sysop's list", "", "   ", "  Jane Citizen \t", "\t# not this one",
                          "#", "WEI ZHANG", "o'brien # not a comment"});
  ASSERT_EQ(leftOut.names.size(), 3u);
  EXPECT_EQ(leftOut.names[0].text, "Jane Citizen");
  EXPECT_EQ(leftOut.names[0].line, 4);
  EXPECT_EQ(leftOut.names[1].text, "WEI ZHANG");
  EXPECT_EQ(leftOut.names[1].line, 7);
  EXPECT_EQ(leftOut.names[2].text, "o'brien # not a comment");
}

TEST(LeftOutNames, AUserIsMatchedWhateverTheBlanksAndTheLetterCase) {
  const candela::LeftOut leftOut = candela::LeftOutOf({"Jane Citizen", "\x82mile Zola", "Ann"});
  const struct Case {
    const char* user;
    bool leftOut;
  } cases[] = {
      {"JANE CITIZEN", true},
      {"jane citizen", true},
      {"  Jane Citizen  ", true},
      {"Jane  Citizen", false},  // blanks within the name count
      {"Jane Citizens", false},
      {"ANN", true},
      {"Anne", false},
      {"\x82MILE ZOLA", true},   // ASCII letters only change their case
      {"\x90mile Zola", false},  // CP437's capital E acute is another byte
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(candela::IsLeftOut(leftOut, c.user), c.leftOut) << c.user;
  EXPECT_FALSE(candela::IsLeftOut(candela::LeftOutOf({}), "ANN"));
}

}  // namespace
