#include <gtest/gtest.h>

#include <string>

#include "text/number.h"

namespace candela {
namespace {

// Digits are taken one at a time in double precision, rounded at each step:
// past 2^53 that differs from the nearest double to the decimal number.
TEST(ReadNumber, ReadsTheNumberATextBeginsWith) {
  const struct {
    std::string text;
    double expected;
  } cases[] = {
      {"", 0},
      {"   ", 0},
      {"42", 42},
      {"  42abc", 42},
      {"\t5", 0},  // only blanks are skipped
      {"-7", -7},
      {"+3", 3},
      {"-", 0},
      {"- 5", 0},
      {"3.25", 3.25},
      {".5", 0.5},
      {"-0.5", -0.5},
      {"1.", 1},
      {"0.3", 0.30000000000000004},
      {"20261225", 20261225},
      {"0315", 315},
      {"1996 03", 1996},
      {"123456789012345", 123456789012345.0},
      {"1234567890123456", 1234567890123456.0},
      {"1234567890123456789", 1234567890123457024.0},
      {"99999999999999999999", 100000000000000016384.0},
      {"-99999999999999999999.5", -100000000000000016384.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadNumber(c.text), c.expected) << c.text;
    EXPECT_EQ(ReadNumber(c.text), c.expected) << c.text;
  }
  // A view ends where it ends, even inside a longer text.
  EXPECT_EQ(ReadNumber(std::string_view("19961225").substr(0, 4)), 1996);
}

}  // namespace
}  // namespace candela
