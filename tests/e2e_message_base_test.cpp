// What a whole run does with the message base that another poster shares:
// where its text goes in a text file that ends in other ways, and the number
// it takes after records that are out of order.
#include <gtest/gtest.h>

#include "binary_runner.h"
#include "board_fixture.h"

namespace {

using testing_support::ConfiguredBoard;
using testing_support::HeaderWithNumber;
using testing_support::ReadBytes;
using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::WriteBytes;

// One greeted user; no listing, so the greeting area alone is written.
struct OneGreeting : ConfiguredBoard {
  OneGreeting() : ConfiguredBoard("ALL") {
    board.WriteUsers({{"JANE CITIZEN", "19960305", "Perth", "20", "19700315"}});
    // The empty first argument is the listing area: with none set, a run posts the greeting and no
    // message to the sysop.
    board.WriteConfig("", greetings.string(), bulletins.string(), "BIRTHDAY", "ALL");
  }
  // An empty argument stands for a plain run: it is dropped here, so the binary does not get an
  // empty string on its command line.
  RunResult RunWith(const std::string& argument) const {
    RunOptions options = Options();
    if (!argument.empty()) options.arguments = {argument};
    return RunBinary(CANDELA_BINARY, options);
  }
};

class MessageBase : public ::testing::Test {
 protected:
  // The one user is greeted on 15 March only, so without a faked clock the run would post nothing
  // on other days and the tests would fail.
  void SetUp() override {
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

TEST_F(MessageBase, TheTextGoesOverAnEndMarkAndNeverOverAnotherPostersText) {
  const std::string earlier = "\x18SOM0\r\nAn earlier message\r\n";
  const std::string text(200, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t offset;  // where the greeting begins
  };
  // An end mark counts only within the last 128 bytes, and only with nothing but 1Ah and NUL after
  // it. With 200 bytes of text, a mark and 127 NULs the file is 328 long, the mark is at 328 - 128
  // = 200, and the greeting replaces it. One more NUL puts the mark out of reach, so the greeting
  // is appended at 329. Text after a mark keeps both: 1 + 16 bytes make the 17 added to the
  // offset.
  const Case cases[] = {
      {"a mark at the end", earlier + "\x1A", earlier.size()},
      {"a mark padded with 1Ah and NUL", earlier + std::string("\x1A\x1A\0\x1A\0", 5),
       earlier.size()},
      {"a mark followed by text", earlier + "\x1A" + "typed after it\r\n", earlier.size() + 17},
      {"a mark exactly 128 bytes from the end", text + "\x1A" + std::string(127, '\0'), 200},
      {"a mark 129 bytes from the end", text + "\x1A" + std::string(128, '\0'), 329},
      {"no mark", earlier, earlier.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OneGreeting run;
    const auto textFile = run.greetings / "GTMSGS" / "00005.MES";
    WriteBytes(textFile, c.bytes);
    RunResult result = run.RunWith("");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string after = ReadBytes(textFile);
    // Bytes before the greeting must survive unchanged, including a mark that was not taken as the
    // end.
    EXPECT_EQ(after.substr(0, c.offset), c.bytes.substr(0, c.offset));
    EXPECT_EQ(after.substr(c.offset, 7), "\x18SOM1\r\n");
    // One greeting of 15 lines, and nothing after it.
    EXPECT_EQ(after.size() - c.offset, 657u);
    EXPECT_EQ(after.substr(after.size() - 2), "\r\n");
  }
}

TEST_F(MessageBase, TheNumberIsOneAboveTheHighestOfTheLastRecords) {
  struct Case {
    const char* what;
    std::string control;
    int number;
  };
  std::string sixtyFour;
  for (int n = 1; n <= 64; ++n) sixtyFour += HeaderWithNumber(n);
  // The number is the maximum of the last 64 records plus one: 40, 61, 7 give 62, not 8. In the
  // last case 5000 is the 65th record from the end, so it is passed over and 64 + 1 = 65 is used.
  const Case cases[] = {
      {"rising numbers", HeaderWithNumber(40) + HeaderWithNumber(41), 42},
      {"a last record numbered lower than those before it",
       HeaderWithNumber(40) + HeaderWithNumber(61) + HeaderWithNumber(7), 62},
      {"the highest of the last 64", HeaderWithNumber(5000) + sixtyFour, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OneGreeting run;
    WriteBytes(run.greetings / "MESSAGE.CTL", c.control);
    const std::string line = "Writing Msg #" + std::to_string(c.number) + " To JANE CITIZEN\n";
    // The dry run and the check go first on the same board: had either posted, the real run would
    // take a higher number and the size test below would fail.
    RunResult dry = run.RunWith("--dry-run");
    EXPECT_NE(dry.out.find(line), std::string::npos) << dry.out;
    RunResult check = run.RunWith("--check");
    EXPECT_NE(check.out.find(": message #" + std::to_string(c.number) + " for 1 greeting today\n"),
              std::string::npos)
        << check.out;
    RunResult result = run.RunWith("");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(line), std::string::npos) << result.out;
    const std::string control = ReadBytes(run.greetings / "MESSAGE.CTL");
    ASSERT_EQ(control.size(), c.control.size() + 128);
    EXPECT_EQ(control.substr(0, c.control.size()), c.control);
    // Bytes 1 and 2 of a 128-byte record hold its number, low byte first.
    EXPECT_EQ(control.substr(c.control.size() + 1, 2), HeaderWithNumber(c.number).substr(1, 2));
  }
}

}  // namespace
