// Message numbers in a line.
#include <gtest/gtest.h>

#include "text/number_list.h"

namespace {

TEST(NumberList, RunsOfThreeOrMoreAreRanges) {
  // Input order does not matter: 15, 13, 14 gives "#13 to #15". A run of two stays as two numbers,
  // and "and" stands only before the last item.
  const struct {
    std::vector<int> numbers;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{13}, "#13"},
      {{13, 14}, "#13 and #14"},
      {{13, 14, 15}, "#13 to #15"},
      {{15, 13, 14}, "#13 to #15"},
      {{13, 15, 17, 18, 19, 20}, "#13, #15 and #17 to #20"},
      {{1, 2, 3, 5, 6, 7}, "#1 to #3 and #5 to #7"},
  };
  for (const auto& c : cases) EXPECT_EQ(candela::NumberListText(c.numbers), c.text);
}

}  // namespace
