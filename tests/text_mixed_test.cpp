/*
 * Checks ProperCase, which trims a text and capitalises its words, and FindPattern, which looks
 * for a small wildcard pattern in a text. Both are driven by tables of inputs and expected
 * results. A separate test runs patterns ending in a lone backslash over several texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/mixed.h"

namespace candela {
namespace {

struct ProperCaseCase {
  std::string text;
  std::string expected;
};

TEST(ProperCase, CapitalisesNamesAndTitles) {
  // Only an "mc" that opens the text capitalises the letter after it, so "john mcdonald" gets a
  // plain "Mcdonald". A comma or slash does not start a new word, but a full stop, hyphen,
  // apostrophe, bracket or quote does.
  const ProperCaseCase cases[] = {
      {"  JOHN O'BRIEN-SMITH ", "John O'Brien-Smith"},
      {"mcdonald", "McDonald"},
      {"john mcdonald", "John Mcdonald"},
      {"Just Noticed That You are Having A Birthday Today",
       "Just Noticed That You Are Having A Birthday Today"},
      {"1st prize", "1st Prize"},
      {"", ""},
      {"   ", ""},
      {"mc", "Mc"},
      {"j.r.r. tolkien (\"ronald\")", "J.R.R. Tolkien (\"Ronald\")"},
      {"ann,marie/jo", "Ann,marie/jo"},
      // Bytes above 127 are neither letters nor separators: they use up the mark.
      {"\x8e"
       "BERG",
       "\x8e"
       "berg"},
  };
  for (const ProperCaseCase& c : cases) {
    EXPECT_EQ(ProperCase(c.text), c.expected) << '"' << c.text << '"';
  }
}

struct FindCase {
  int start;
  std::string text;
  std::string pattern;
  int expected;
};

TEST(FindPattern, FindsFirstMatchFromStart) {
  // Positions count from 1 in the whole text, whatever the start, and 0 means no match. In a
  // pattern # stands for a digit, ? for one character of any kind, and a backslash takes the next
  // character literally: "2#" meets "20" at 4 in "10 20 30".
  const FindCase cases[] = {
      {1, "ABCDEF", "CD", 3}, {4, "ABCDEF", "CD", 0},  {3, "ABCDEF", "CD", 3},
      {1, "ABC", "ABCD", 0},  {1, "10 20 30", "3", 7}, {1, "10 20 30", "2#", 4},
      {1, "A1B2", "!#", 1},   {2, "A1B2", "!#", 3},    {1, "WHAT?", "\\?", 5},
      {1, "WHAT?", "?", 1},   {1, "a\\b", "\\\\", 2},  {1, "anything", "", 0},
      {1, "", "?", 0},        {1, "@", "!", 1},        {1, "[`{", "!", 0},
      {1, "abc", "ABC", 0},   {7, "ABCDEF", "F", 0},    // start past the end of the text
      {6, "ABCDEF", "F", 6},  {1, "ABCDEF", "EF?", 0},  // the text ends before the last item
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(FindPattern(c.start, c.text, c.pattern), c.expected)
        << c.start << " \"" << c.text << "\" \"" << c.pattern << '"';
  }
}

TEST(FindPattern, TrailingBackslashMatchesNothing) {
  // Texts that hold backslashes themselves are included, to show that the unfinished escape does
  // not match them literally either.
  for (const std::string text : {"", "\\", "A\\", "ABC", "\\\\"}) {
    EXPECT_EQ(FindPattern(1, text, "\\"), 0) << text;
    EXPECT_EQ(FindPattern(1, text, "A\\"), 0) << text;
  }
}

}  // namespace
}  // namespace candela
