// Whole runs of the real binary, headless, on boards the tests build, with
// the date pinned by faketime: the message base, the bulletins and the
// printed lines, byte for byte.
#include <gtest/gtest.h>

#include "binary_runner.h"
#include "board_fixture.h"

namespace {

using testing_support::Lines;
using testing_support::NulPadded;
using testing_support::ReadBytes;
using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::TestBoard;
using testing_support::TestUser;

// Messages use this separator, 77 columns with its leading space; the bulletins use kRule, 79
// columns with none. The expected texts are compared byte for byte, so the two cannot be swapped.
const std::string kSeparator = " " + std::string(76, '\xCD');
const std::string kRule(79, '\xCD');

// Pads on both sides, so an expected line keeps its trailing spaces. An odd remainder goes to the
// right: "Friday, 15th March 1996" has 23 characters, so at width 78 it gets 27 spaces before and
// 28 after. Text that is too long is cut to the width.
std::string Centre(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  std::size_t before = (width - text.size()) / 2;
  return std::string(before, ' ') + text + std::string(width - text.size() - before, ' ');
}

// Each test builds its own board, so message numbers start afresh: the first greeting is 42 and
// the first listing 8. The users written below have access level 20, one of the numbers in this
// filter.
struct BoardRun : testing_support::ConfiguredBoard {
  BoardRun() : ConfiguredBoard("10 20 30") {}
};

class BoardRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected texts hold the pinned date, so without faketime the comparisons would fail for
    // the wrong reason.
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

TEST_F(BoardRuns, OneGreetingTheBulletinsAndTheListing) {
  BoardRun run;
  // Three cases in one run: ANN has no birthday on 15 March, JANE has one and was active ten days
  // before, and OLD TIMER has one but was last active over a year before. JANE is greeted, while
  // OLD TIMER appears only in the listing.
  run.board.WriteUsers({{"ANN ADAMS", "19960305", "Perth", "20", "19700101"},
                        {"JANE CITIZEN", "19960305", "Sydney, NSW 2000", "20", "19700315"},
                        {"OLD TIMER", "19950101", "Hobart", "20", "19500315"}});
  auto result = run.Run();
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            "15/03/96\nCANDELA v1.04ß\nBirthday Bulletin Maker 1996\n"
            "Writing Msg #42 To JANE CITIZEN\nWriting Msg #8 To Sam Sysop\n"
            "Thank You For Using CANDELA v1.04ß\nBirthday Bulletin Maker\nGreetings and Bulletins\n"
            "CANDELA v1.04ß - 1996\n");

  const std::string signOff = Centre("Posted by CANDELA v1.04\xE1 1996", 78);
  // The greeting: message 42 goes to text file 00005.MES, slot 1.
  EXPECT_EQ(ReadBytes(run.greetings / "GTMSGS" / "00005.MES"),
            Lines({"\x18SOM1", kSeparator, "",
                   Centre("I've Just Noticed That You Are Having A Birthday Today", 78), "",
                   Centre("Friday, 15th March 1996", 78), "",
                   Centre("And I Would Like To Wish You A", 78), "",
                   Centre("B I G    H A P P Y    B I R T H D A Y", 78), "",
                   Centre("From All Of Us At The Test Board", 78), "", kSeparator, signOff}));
  // Skips the two 128-byte records MakeArea wrote, 40 and 41. The size check that follows also
  // proves that exactly one greeting was added.
  std::string header = ReadBytes(run.greetings / "MESSAGE.CTL").substr(256);
  ASSERT_EQ(header.size(), 128u);
  // The message number stands at offset 1, low byte first: 0x2A is 42. The explicit length is
  // needed because the literal begins with a NUL, which would otherwise end the string at once.
  EXPECT_EQ(header.substr(0, 3), std::string("\0\x2A\0", 3));
  EXPECT_EQ(header.substr(3, 10), std::string("Sam Sysop\0", 10));
  EXPECT_EQ(header.substr(34, 13), std::string("JANE CITIZEN\0", 13));
  EXPECT_EQ(header.substr(65, 15), std::string("Happy Birthday\0", 15));
  EXPECT_EQ(header.substr(96, 9), std::string(" 3-15-96\0", 9));
  EXPECT_EQ(header.substr(107, 6), std::string("10:30\0", 6));
  EXPECT_EQ(header[113], 6);  // Friday
  // This byte is 1 in the listing's record too, although the two messages have slots 1 and 7, so
  // it does not hold the slot.
  EXPECT_EQ(header[118], 1);

  // The listing: message 8 goes to 00001.MES, slot 7, with both birthday users.
  std::string table = "  JANE CITIZEN                     Sydney NSW" + std::string(23, ' ') +
                      "26  20  Y\r\n" + "  OLD TIMER                        Hobart" +
                      std::string(28, ' ') + "46  20  N\r\n";
  // Both text file names fit ten messages to a file: (8 - 1) / 10 + 1 gives file 1 with remainder
  // 7 as the slot, and (42 - 1) / 10 + 1 gives file 5, slot 1.
  std::string listingText = ReadBytes(run.listing / "GTMSGS" / "00001.MES");
  std::string heading =
      "  Name" + std::string(29, ' ') + "City" + std::string(29, ' ') + "Yr  A  M";
  ASSERT_GT(listingText.size(), 6u);
  EXPECT_EQ(listingText.substr(0, 7), "\x18SOM7\r\n");
  // Only the start and the end of the listing are compared; lines between the marker and the first
  // separator are not pinned here. The table's ages are 1996 - 1970 = 26 and 1996 - 1950 = 46.
  std::string tail =
      Lines({kSeparator, heading, kSeparator}) + table + Lines({kSeparator, signOff});
  // Must stay ahead of the substr: the sizes are unsigned, so a shorter text would make the
  // subtraction wrap.
  ASSERT_GE(listingText.size(), tail.size());
  EXPECT_EQ(listingText.substr(listingText.size() - tail.size()), tail);
  std::string control = ReadBytes(run.listing / "MESSAGE.CTL");
  ASSERT_EQ(control.size(), 3u * 128);
  // The two records that were there stay as they were; the listing's record
  // follows them, every byte of it.
  EXPECT_EQ(control.substr(0, 256),
            testing_support::HeaderWithNumber(6) + testing_support::HeaderWithNumber(7));
  // The parts add up to one whole record: 3 + 3 * 31 + 9 + 2 + 6 + 1 + 4 + 1 + 9 = 128. Here the
  // program is the sender, whereas a greeting is sent in the sysop's name.
  EXPECT_EQ(control.substr(256),
            std::string("\0\x08\0", 3) + NulPadded("CANDELA v1.04\xE1", 31) +
                NulPadded("Sam Sysop", 31) + NulPadded("Todays Birthday Listings", 31) +
                NulPadded(" 3-15-96", 9) + std::string(2, '\0') + NulPadded("10:30", 6) + "\x06" +
                std::string(4, '\0') + "\x01" + std::string(9, '\0'));
  EXPECT_EQ(control.substr(257, 2), std::string("\x08\0", 2));
  EXPECT_EQ(control.substr(256 + 3, 15), std::string("CANDELA v1.04\xE1\0", 15));
  EXPECT_EQ(control.substr(256 + 34, 10), std::string("Sam Sysop\0", 10));
  EXPECT_EQ(control.substr(256 + 65, 25), std::string("Todays Birthday Listings\0", 25));

  // The plain bulletin has no extension: the bulletin directory is not the host's.
  std::string plain = ReadBytes(run.bulletins / "BIRTHDAY");
  std::string indent(29, ' ');
  // Comparing the whole file also proves that OLD TIMER is left out. The name has a fixed indent
  // of 29 and no padding after it, unlike the centred lines.
  EXPECT_EQ(plain,
            Lines({"\x1b[2J", Centre("CANDELA v1.04\xE1 Birthday Bulletin", 78), "",
                   Centre("I've Just Noticed That The Following People Have Birthdays Today", 78),
                   "", Centre("Friday, 15th March 1996", 78), "",
                   Centre("So Why Not Join Me In Wishing Them All A", 78), "",
                   Centre("B I G    H A P P Y    B I R T H D A Y", 78), "", kRule, "",
                   indent + "JANE CITIZEN", "", kRule, ""}));
  std::string colour = ReadBytes(run.bulletins / "BIRTHDAY.cbs");
  EXPECT_NE(colour.find(indent + "\x1b[1;31mJANE CITIZEN\r\n"), std::string::npos);
  EXPECT_NE(colour.find("\x1b[1;36m" + kRule + "\x1b[0m\r\n"), std::string::npos);

  // The scratch files are gone.
  EXPECT_FALSE(std::filesystem::exists(run.board.program / "candela.rpt"));
  EXPECT_FALSE(std::filesystem::exists(run.board.program / "msg2sys.lst"));
}

// The message base is the night's record: a second run of the day posts
// nothing, says what it found, and writes the same bulletins again; with
// --again it posts everything again.
TEST_F(BoardRuns, TwiceOnOneDayPostsOnceAndGivesTheSameBulletins) {
  BoardRun run;
  // Same name and birthday, but different cities and birth years, so the name alone cannot tell
  // the two greetings apart.
  run.board.WriteUsers({{"JANE CITIZEN", "19960305", "Perth", "20", "19700315"},
                        {"JANE CITIZEN", "19960305", "Hobart", "20", "19800315"}});
  ASSERT_EQ(run.Run().status, 0);
  const std::string plain = ReadBytes(run.bulletins / "BIRTHDAY");
  const std::string colour = ReadBytes(run.bulletins / "BIRTHDAY.cbs");
  const std::string greetings = ReadBytes(run.greetings / "MESSAGE.CTL");
  const std::string listing = ReadBytes(run.listing / "MESSAGE.CTL");
  ASSERT_EQ(greetings.size(), 4u * 128);
  // A later minute of the same day: the posted records say 10:30, so they must be recognised by
  // more than an equal time.
  auto second = run.Run("1996-03-15 23:59:00");
  ASSERT_EQ(second.status, 0);
  // Two users of one name: each of their greetings counts once.
  EXPECT_NE(second.out.find("Posted before: Msg #42 To JANE CITIZEN\n"
                            "Posted before: Msg #43 To JANE CITIZEN\n"
                            "Posted before: Msg #8 To Sam Sysop\n"),
            std::string::npos)
      << second.out;
  EXPECT_EQ(second.out.find("Writing Msg"), std::string::npos);
  EXPECT_EQ(ReadBytes(run.bulletins / "BIRTHDAY"), plain);
  EXPECT_EQ(ReadBytes(run.bulletins / "BIRTHDAY.cbs"), colour);
  EXPECT_EQ(ReadBytes(run.greetings / "MESSAGE.CTL"), greetings);
  EXPECT_EQ(ReadBytes(run.listing / "MESSAGE.CTL"), listing);

  RunOptions options = run.Options();
  options.arguments = {"--again"};
  auto again = RunBinary(CANDELA_BINARY, options);
  ASSERT_EQ(again.status, 0);
  EXPECT_NE(again.out.find("Writing Msg #44 To JANE CITIZEN\nWriting Msg #45 To JANE CITIZEN\n"
                           "Writing Msg #9 To Sam Sysop\n"),
            std::string::npos)
      << again.out;
  // Two records from MakeArea, two from the first run and two from --again; the second run added
  // none.
  EXPECT_EQ(std::filesystem::file_size(run.greetings / "MESSAGE.CTL"), 6u * 128);
}

TEST_F(BoardRuns, NobodysBirthday) {
  BoardRun run;
  run.board.WriteUsers({{"ANN ADAMS", "19960305", "Perth", "20", "19700101"}});
  auto result = run.Run();
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.find("To ANN"), std::string::npos);
  std::string plain = ReadBytes(run.bulletins / "BIRTHDAY");
  // With no names, the two blank lines that would surround them meet between the rules.
  std::string footer = Lines({kRule, "", "", kRule, ""});
  ASSERT_GE(plain.size(), footer.size());
  EXPECT_EQ(plain.substr(plain.size() - footer.size()), footer);
  std::string listingText = ReadBytes(run.listing / "GTMSGS" / "00001.MES");
  // The separator under the heading is followed directly by the closing one, so the table has no
  // rows; the listing is posted all the same.
  EXPECT_NE(listingText.find(
                Lines({kSeparator, kSeparator, Centre("Posted by CANDELA v1.04\xE1 1996", 78)})),
            std::string::npos);
}

TEST_F(BoardRuns, AMissingTextDirectoryStopsTheRunWithNothingHalfPosted) {
  BoardRun run;
  run.board.WriteUsers({{"JANE CITIZEN", "19960305", "Perth", "20", "19700315"}});
  std::filesystem::remove_all(run.greetings / "GTMSGS");
  // Read after the directory is removed and before the run, so the last check shows that no header
  // was added for a greeting whose text could not be written.
  std::string control = ReadBytes(run.greetings / "MESSAGE.CTL");
  auto result = run.Run();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("candela: Path not found: "), std::string::npos) << result.err;
  EXPECT_EQ(ReadBytes(run.greetings / "MESSAGE.CTL"), control);
}

}  // namespace
