// The listing's table: each row as the scan made it, controls shown as "?".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/texts.h"

namespace {

const std::string kSeparator = " " + std::string(76, '\xCD') + "\r\n";

// The bytes between the heading's separator and the closing one.
std::string TableOf(const std::string& body) {
  const std::string heading = "Yr  A  M\r\n" + kSeparator;
  const std::size_t from = body.find(heading);
  if (from == std::string::npos) return "no heading";
  const std::size_t start = from + heading.size();
  const std::size_t end = body.find(kSeparator, start);
  if (end == std::string::npos) return "no closing separator";
  return body.substr(start, end - start);
}

TEST(ListingBody, RowsKeepTheirOrderAndLengthsWithControlsAsQuestionMarks) {
  struct Case {
    std::vector<std::string> rows;
    std::string table;
  } cases[] = {
      {{}, ""},
      {{"  JANE CITIZEN"}, "  JANE CITIZEN\r\n"},
      {{"a\x01"
        "b",
        "", "\x1a", "\xCD\x7F\xFF", "c\r\nd"},
       "a?b\r\n\r\n?\r\n\xCD\x7F\xFF\r\nc??d\r\n"},
  };
  for (const Case& c : cases) {
    const std::string body = candela::ListingBody(c.rows, "1.04", 1994);
    EXPECT_EQ(TableOf(body), c.table) << c.rows.size() << " rows";
  }
}

}  // namespace
