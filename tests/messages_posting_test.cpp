// Posting greetings and listings into a message area, checked byte by byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "files/errors.h"
#include "messages/posting.h"
#include "messages/texts.h"
#include "platform/signals.h"
#include "run/candela.h"
#include "test_support.h"

namespace {

using testing_support::Blanks;
using testing_support::NulPadded;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// A record the host wrote earlier: its number and a recipient.
std::string EarlierRecord(unsigned char low, unsigned char high) {
  // Starting from 128 zero bytes fixes the record's size. The number is stored low byte first at
  // offsets 1 and 2, so F4h, 01h is 500.
  std::string record(128, '\0');
  record[1] = static_cast<char>(low);
  record[2] = static_cast<char>(high);
  // Offset 34 is where the recipient begins: 1 byte, 2 for the number, then 31 for the sender.
  // Seven bytes replace seven, so the record stays 128 long.
  record.replace(34, 7, "Earlier");
  return record;
}

// 79 bytes with its line end: a blank, 76 double-line characters, CR and LF.
const std::string kSeparator = " " + std::string(76, '\xCD') + "\r\n";

// The greeting of the boards below, posted in 1994, by hand.
std::string ExpectedGreeting(char slot, const std::string& centredDate,
                             const std::string& centredFrom) {
  // The centred lines are 78 characters wide, and an odd blank goes to the right: the 37
  // characters of the "B I G" line get 20 before and 21 after. The caller passes the date and
  // "From" lines already centred. With the opening line this makes 15 lines, 657 bytes.
  return std::string("\x18SOM") + slot + "\r\n" + kSeparator + "\r\n" + Blanks(12) +
         "I've Just Noticed That You Are Having A Birthday Today" + Blanks(12) + "\r\n" + "\r\n" +
         centredDate + "\r\n" + "\r\n" + Blanks(24) + "And I Would Like To Wish You A" +
         Blanks(24) + "\r\n" + "\r\n" + Blanks(20) + "B I G    H A P P Y    B I R T H D A Y" +
         Blanks(21) + "\r\n" + "\r\n" + centredFrom + "\r\n" + "\r\n" + kSeparator + Blanks(24) +
         "Posted by CANDELA v1.04\xE1 1994" + Blanks(25) + "\r\n";
}

// The banner as box-drawing glyphs, turned into CP437 by a table of its own.
std::string BoxGlyphsToCp437(const std::string& utf8) {
  // The source text is UTF-8, where these glyphs take three bytes, while the message file holds
  // one CP437 byte for a glyph.
  static const std::pair<const char*, char> kGlyphs[] = {
      {"─", '\xC4'}, {"╥", '\xD2'}, {"╓", '\xD6'}, {"╖", '\xB7'}, {"║", '\xBA'},
      {"╟", '\xC7'}, {"╢", '\xB6'}, {"╙", '\xD3'}, {"╜", '\xBD'}, {"╨", '\xD0'},
  };
  std::string out;
  // The loop header does not advance i, because the step depends on what was found: one byte for a
  // blank, three for a glyph.
  for (std::size_t i = 0; i < utf8.size();) {
    if (utf8[i] == ' ') {
      out += ' ';
      ++i;
      continue;
    }
    bool found = false;
    for (const auto& [glyph, byte] : kGlyphs) {
      if (utf8.compare(i, 3, glyph) == 0) {
        out += byte;
        i += 3;
        found = true;
        break;
      }
    }
    if (!found) ADD_FAILURE() << "not a banner glyph at " << i;
    // Without a match i would stay where it is and the loop would not end.
    if (!found) break;
  }
  return out;
}

// Builds the listing from the opening line, the banner between two separators, the column heading,
// the table and the closing lines. tableLines goes in as it is, so it must bring its own line
// ends. An empty string puts the separator under the heading right before the closing one.
std::string ExpectedListing(char slot, const std::string& tableLines) {
  const char* rows[] = {
      "─╥─ ╓─╖ ╥─╖ ╓─╖ ╖ ╖ ╓─╖     ╓─╖  ╥ ╓─╖ ─╥─ ╥ ╥ ╥─╖ ╓─╖ ╖ ╖",
      " ║  ║ ║ ║ ║ ╟─╢ ╙─╢ ╙─╖     ╟─╨╖ ║ ╟╥╜  ║  ╟─╢ ║ ║ ╟─╢ ╙─╢",
      " ╨  ╙─╜ ╨─╜ ╨ ╨ ──╜ ╙─╜     ╙──╜ ╨ ╨╙─  ╨  ╨ ╨ ╨─╜ ╨ ╨ ──╜",
      " ╥ ╥ ╓─╖ ╓─╖ ╓─╖ ╥ ╥ ╓─╖ ╓─╖     ╖   ╥ ╓─╖ ─╥─ ╥ ╓─╖ ╓──╖",
      " ╟─╢ ║ ║ ║ ║ ║ ║ ║ ║ ╟╥╜ ╙─╖     ║   ║ ╙─╖  ║  ║ ║ ║ ║ ─╖",
      " ╨ ╨ ╙─╜ ╨ ╨ ╙─╜ ╙─╜ ╨╙─ ╙─╜     ╙─╜ ╨ ╙─╜  ╨  ╨ ╨ ╨ ╙──╜",
  };
  std::string text = std::string("\x18SOM") + slot + "\r\n" + kSeparator;
  for (int i = 0; i < 6; ++i) {
    std::string row = BoxGlyphsToCp437(rows[i]);
    // The first three rows are 58 wide and the last three 57. The blanks added below bring both to
    // 78: 10 + 58 + 10 and 10 + 57 + 11.
    EXPECT_EQ(row.size(), i < 3 ? 58u : 57u);
    text += Blanks(10) + row + Blanks(i < 3 ? 10 : 11) + "\r\n";
  }
  // "City" starts at column 6 + 29 = 35 and "Yr" at 35 + 4 + 29 = 68, the columns the table's rows
  // must line up with.
  text += kSeparator + "  Name" + Blanks(29) + "City" + Blanks(29) + "Yr  A  M\r\n" + kSeparator +
          tableLines + kSeparator + Blanks(24) + "Posted by CANDELA v1.04\xE1 1994" + Blanks(25) +
          "\r\n";
  return text;
}

// A message area in a temporary directory, with the texts a greeting draws on. The order of the
// members matters: area is built from root, so root comes first, and areas comes last, so that it
// is destroyed before the directory object. Tests set todayLong and write MESSAGE.CTL themselves
// before they post.
struct Board {
  testing_support::TempDir root;
  std::string area = (root / "MSGS1").string();
  std::string todayLong;
  std::string boardName = "  The Candela Board  ";
  candela::OpenAreas areas;

  // A post does not make GTMSGS itself; without it the post ends with "Path not found".
  Board() { std::filesystem::create_directories(root / "MSGS1" / "GTMSGS"); }

  candela::Posted Post(const candela::MessageToPost& message) {
    // The same areas object serves all posts of a test, so a later post must number on from an
    // earlier one made through it.
    std::vector<candela::Posted> posted = candela::PostMessages(areas, {&message, 1}, true);
    EXPECT_EQ(posted.size(), 1u);
    // at() throws when nothing was posted, where an index would read past the end of an empty
    // vector.
    return posted.at(0);
  }
};

// The body is made here from todayLong and boardName, so changing those on the board afterwards
// does not alter a message already built. The area is a parameter of its own, so a test can post
// outside the board's own area.
candela::MessageToPost Greeting(const Board& board, const std::string& area,
                                const std::string& recipient, const std::string& dateText,
                                char weekday) {
  return candela::MessageToPost{
      candela::MessageKind::kGreeting,
      area,
      recipient,
      "Sam Sysop",
      "Happy Birthday",
      dateText,
      weekday,
      candela::MessageBody(
          candela::GreetingBody(board.todayLong, board.boardName, candela::kVersionText, 1994))};
}

candela::Posted Greet(Board& board, const std::string& area, const std::string& recipient,
                      const std::string& dateText, char weekday) {
  return board.Post(Greeting(board, area, recipient, dateText, weekday));
}

// table holds the rows without line ends, and {} gives a listing of nobody. Sender and recipient
// are the reverse of a greeting's: the program writes to the sysop.
candela::Posted List(Board& board, const std::string& area, const std::string& dateText,
                     char weekday, const std::vector<std::string>& table) {
  return board.Post(candela::MessageToPost{
      candela::MessageKind::kListing, area, "Sam Sysop", "CANDELA v1.04\xE1",
      "Todays Birthday Listings", dateText, weekday,
      candela::MessageBody(candela::ListingBody(table, candela::kVersionText, 1994))});
}

// Three records, the last number 41, and message 41's text ended by a Ctrl-Z.
TEST(Posting, GreetingAfterMessage41IsRecord4Number42InFile5Slot1) {
  // Seven minutes past midnight is chosen because the header writes that hour as 24, giving
  // "24:07".
  testing_support::PinMoment(1994, 1, 5, 0, 7);
  Board board;
  board.todayLong = "Wednesday, 5th January 1994";
  const std::string control = EarlierRecord(39, 0) + EarlierRecord(40, 0) + EarlierRecord(41, 0);
  const std::string oldText = "\x18SOM0\r\nAn earlier message\r\n";
  WriteBytes(board.root / "MSGS1" / "MESSAGE.CTL", control);
  // The old text ends in a Ctrl-Z, which the new message must overwrite; left in place, it would
  // stand between the two messages.
  WriteBytes(board.root / "MSGS1" / "GTMSGS" / "00005.MES", oldText + "\x1A");

  const candela::Posted posted = Greet(board, board.area, "Jane Citizen", " 1-05-94", '\x04');

  EXPECT_EQ(posted.number, 42);
  EXPECT_EQ(posted.recipient, "Jane Citizen");
  // The offsets add up as 3 + 3 * 31 = 96 for the date, 105 for two zero bytes, 107 for the time,
  // 113 for the weekday and 118 for the 01h, with zeros to 128. The lengths are given to
  // std::string because a literal would otherwise end at its first zero byte.
  const std::string record =
      std::string("\x00\x2A\x00", 3) + NulPadded("Sam Sysop", 31) + NulPadded("Jane Citizen", 31) +
      NulPadded("Happy Birthday", 31) + std::string(" 1-05-94\0", 9) + std::string(2, '\0') +
      std::string("24:07\0", 6) + "\x04" + std::string(4, '\0') + "\x01" + std::string(9, '\0');
  ASSERT_EQ(record.size(), 128u);
  EXPECT_EQ(ReadBytes(board.root / "MSGS1" / "MESSAGE.CTL"), control + record);
  // Number 42 gives file (42 - 1) / 10 + 1 = 5 and slot (42 - 1) % 10 = 1. The board name has two
  // blanks on either side, which are gone before centring: 21 + 35 + 22 = 78.
  EXPECT_EQ(
      ReadBytes(board.root / "MSGS1" / "GTMSGS" / "00005.MES"),
      oldText + ExpectedGreeting('1', Blanks(25) + "Wednesday, 5th January 1994" + Blanks(26),
                                 Blanks(21) + "From All Of Us At The Candela Board" + Blanks(22)));
}

// The time of posting and the address text go into their fields.
TEST(Posting, TimeAndAddressFields) {
  struct Case {
    int hour, minute;
    const char* address;
    const char* time;  // 6 bytes at 107
    std::string net;   // 2 bytes at 105
    std::string node;  // 2 bytes at 116
  };
  // The hour of midnight is written as 24, and an hour below 10 gets a leading blank. The address
  // is net/node, both stored low byte first: 456 is 1C8h, so C8h, 01h. Blanks around the digits do
  // not matter, and text without digits gives zeros, as an empty address does.
  const Case cases[] = {
      {0, 7, "", "24:07", std::string(2, '\0'), std::string(2, '\0')},
      {9, 5, "", " 9:05", std::string(2, '\0'), std::string(2, '\0')},
      {13, 45, "123/456", "13:45", std::string("\x7B\x00", 2), std::string("\xC8\x01", 2)},
      {0, 0, "  7/ 12", "24:00", std::string("\x07\x00", 2), std::string("\x0C\x00", 2)},
      {23, 59, "ABC/DEF", "23:59", std::string(2, '\0'), std::string(2, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // The moment is pinned before the header is added, since the time field comes from the clock
    // and not from an argument.
    testing_support::PinMoment(1994, 12, 21, c.hour, c.minute);
    Board board;
    WriteBytes(board.root / "MSGS1" / "MESSAGE.CTL", EarlierRecord(1, 0));
    // The steps of a post, taken one by one because MessageToPost, as the other tests fill it,
    // carries no address: begin on an open area, add the header, write the text with what the
    // header step returned, commit.
    candela::Transaction post;
    candela::Begin(post, candela::AreaOf(board.areas, board.area));
    const candela::NewMessage message = candela::AddMessageHeader(
        post, "Jane Citizen", "Sam Sysop", "Happy Birthday", "12-21-94", c.address, '\x04', '\x01');
    EXPECT_EQ(message.number, 2);
    // Number 2 is in the first ten, so the file is (2 - 1) / 10 + 1 = 1 and the slot is 1.
    EXPECT_EQ(message.textFileName, "00001.MES");
    EXPECT_EQ(message.openingLine, "\x18SOM1");
    candela::WriteGreetingMessage(post, message, "A greeting\r\n");
    candela::Commit(post, false);
    // Read after the commit; the first 128 bytes are the earlier record.
    std::string record = ReadBytes(board.root / "MSGS1" / "MESSAGE.CTL").substr(128);
    ASSERT_EQ(record.size(), 128u);
    EXPECT_EQ(record.substr(96, 9), std::string("12-21-94\0", 9));
    EXPECT_EQ(record.substr(105, 2), c.net);
    EXPECT_EQ(record.substr(107, 6), std::string(c.time) + '\0');
    EXPECT_EQ(record.substr(116, 2), c.node);
  }
}

// One area for greetings and listing, last number 99: the greetings are 100
// (00010.MES, slot 9) and 101 (00011.MES, slot 0), the listing 102 (slot 1).
TEST(Posting, TwoGreetingsAndTheListingInOneArea) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  Board board;
  board.todayLong = "Wednesday, 21st December 1994";
  board.boardName = "";
  // Starting at 99 takes the posts across the edge between two text files: 100 is the last message
  // of its file and 101 the first of the next.
  const std::string control = EarlierRecord(98, 0) + EarlierRecord(99, 0);
  const std::string oldText = "\x18SOM7\r\nMessage 98\r\n\x18SOM8\r\nMessage 99\r\n";
  WriteBytes(board.root / "MSGS1" / "MESSAGE.CTL", control);
  WriteBytes(board.root / "MSGS1" / "GTMSGS" / "00010.MES", oldText + "\x1A");
  const std::vector<std::string> tableLines = {
      "  Jane Citizen                     Sydney NSW                        24  20  Y",
      "  John Smith                       Not Available                     60  5  N "};
  const std::string table = testing_support::Lines(tableLines);

  // The order of these three calls decides the numbers, and with them the files and slots checked
  // below.
  EXPECT_EQ(Greet(board, board.area, "Jane Citizen", "12-21-94", '\x04').number, 100);
  EXPECT_EQ(Greet(board, board.area, "John Smith", "12-21-94", '\x04').number, 101);
  EXPECT_EQ(List(board, board.area, "12-21-94", '\x04', tableLines).number, 102);

  // The last 32 bytes of a record, from the date at offset 96 on. All three posts share them
  // because moment, date and weekday are the same.
  const std::string tail = std::string("12-21-94\0", 9) + std::string(2, '\0') +
                           std::string(" 9:05\0", 6) + "\x04" + std::string(4, '\0') + "\x01" +
                           std::string(9, '\0');
  auto record = [&](char number, const std::string& sender, const std::string& recipient,
                    const std::string& subject) {
    // One char is enough for the number, as 100 to 102 fit in the low byte and the high byte stays
    // zero.
    return std::string("\x00", 1) + number + std::string("\x00", 1) + NulPadded(sender, 31) +
           NulPadded(recipient, 31) + NulPadded(subject, 31) + tail;
  };
  EXPECT_EQ(ReadBytes(board.root / "MSGS1" / "MESSAGE.CTL"),
            control + record('\x64', "Sam Sysop", "Jane Citizen", "Happy Birthday") +
                record('\x65', "Sam Sysop", "John Smith", "Happy Birthday") +
                record('\x66', "CANDELA v1.04\xE1", "Sam Sysop", "Todays Birthday Listings"));

  // An empty board name leaves "From All Of Us At " alone, 18 characters.
  const std::string date = Blanks(24) + "Wednesday, 21st December 1994" + Blanks(25);
  // The blank after "At" counts towards the width, so 30 + 18 + 30 = 78.
  const std::string from = Blanks(30) + "From All Of Us At " + Blanks(30);
  EXPECT_EQ(ReadBytes(board.root / "MSGS1" / "GTMSGS" / "00010.MES"),
            oldText + ExpectedGreeting('9', date, from));
  // The file did not exist before, so it begins with the greeting's opening line, and the listing
  // follows it with nothing in between.
  EXPECT_EQ(ReadBytes(board.root / "MSGS1" / "GTMSGS" / "00011.MES"),
            ExpectedGreeting('0', date, from) + ExpectedListing('1', table));
}

// Each area numbers its own messages; messageNumber follows the last post.
// With nobody's birthday the listing's table is empty.
TEST(Posting, SeparateAreasAndAnEmptyBirthdayTable) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  Board board;
  board.todayLong = "Wednesday, 21st December 1994";
  const std::string listingArea = (board.root / "LISTING").string();
  // Board makes the text directory of MSGS1 only, so the second area needs its own.
  std::filesystem::create_directories(board.root / "LISTING" / "GTMSGS");
  WriteBytes(board.root / "MSGS1" / "MESSAGE.CTL", EarlierRecord(7, 0));
  WriteBytes(board.root / "LISTING" / "MESSAGE.CTL", EarlierRecord(0xF4, 0x01));  // 500

  EXPECT_EQ(Greet(board, board.area, "Jane Citizen", "12-21-94", '\x04').number, 8);
  EXPECT_EQ(List(board, listingArea, "12-21-94", '\x04', {}).number, 501);
  // Posted after the listing on purpose: 9 shows that the other area's 501 did not carry over.
  EXPECT_EQ(Greet(board, board.area, "John Smith", "12-21-94", '\x04').number, 9);

  // Number 501 gives file (501 - 1) / 10 + 1 = 51 and slot 0.
  EXPECT_EQ(ReadBytes(board.root / "LISTING" / "GTMSGS" / "00051.MES"), ExpectedListing('0', ""));
  std::string greetings = ReadBytes(board.root / "MSGS1" / "GTMSGS" / "00001.MES");
  // The text file is new, yet its first message is slot 7. The slot comes from the number, (8 - 1)
  // % 10, not from the place in the file.
  EXPECT_EQ(greetings.find("\x18SOM7\r\n"), 0u);
  EXPECT_NE(greetings.find("\x18SOM8\r\n"), std::string::npos);
}

// A post rolled back before it is committed leaves nothing, and its number
// is given again.
TEST(Posting, ATransactionRolledBackLeavesNothing) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  Board board;
  const std::string control = EarlierRecord(41, 0);
  WriteBytes(board.root / "MSGS1" / "MESSAGE.CTL", control);
  // 00005.MES does not exist yet, so the snapshot also shows whether a text file made by the post
  // was removed again.
  const auto before = testing_support::TreeSnapshot(board.root.path);
  {
    candela::Transaction post;
    candela::Begin(post, candela::AreaOf(board.areas, board.area));
    // The header is added first, as the inner call, because its result tells the write which file
    // and opening line to use.
    candela::WriteGreetingMessage(
        post,
        candela::AddMessageHeader(post, "Jane Citizen", "Sam Sysop", "Happy Birthday", "12-21-94",
                                  "", '\x04', '\x01'),
        "A greeting\r\n");
    candela::RollBack(post);
  }
  EXPECT_EQ(testing_support::TreeSnapshot(board.root.path), before)
      << "the text file made for it goes again";
  // Posted through the same areas object that the rolled back transaction used, so that object too
  // must have gone back to 41.
  EXPECT_EQ(Greet(board, board.area, "Jane Citizen", "12-21-94", '\x04').number, 42);
}

// Names from the user file reach the header as they may be shown: a byte
// below 20h is "?", in every text field.
TEST(Posting, ControlBytesInAHeaderTextAreQuestionMarks) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  Board board;
  WriteBytes(board.root / "MSGS1" / "MESSAGE.CTL", EarlierRecord(41, 0));
  // Five bytes here are below 20h: 1Bh, 07h, 08h, 0Dh and 1Ah. The "[2J" after the first is plain
  // text and stays.
  candela::MessageToPost greeting =
      Greeting(board, board.area, "JANE\x1B[2J\x07\bCIT\rIZEN\x1A", "12-21-94", '\x04');
  greeting.sender = "Sam\x18Sysop";
  // The replacement applies to the record alone; the recipient handed back still has its control
  // bytes.
  EXPECT_EQ(board.Post(greeting).recipient, greeting.recipient) << "shown as given";
  const std::string record = ReadBytes(board.root / "MSGS1" / "MESSAGE.CTL").substr(128);
  EXPECT_EQ(record.substr(3, 31), NulPadded("Sam?Sysop", 31));
  // One "?" stands for one byte, so the text keeps its length and the later fields their offsets.
  EXPECT_EQ(record.substr(34, 31), NulPadded("JANE?[2J??CIT?IZEN?", 31));
}

}  // namespace

// ---------------------------------------------------------------- many at once

namespace {

namespace fs = std::filesystem;
using testing_support::HeaderWithNumber;
using testing_support::TreeSnapshot;

// The recipients differ in length, so that a field left over from one record would show in the
// next. Every third gets 20 to 26 X's: number 1 is "USER 1" with 21, and number 13 reaches 33
// characters, more than the 31 bytes of the header field.
std::vector<candela::MessageToPost> Greetings(const fs::path& area, int count) {
  std::vector<candela::MessageToPost> messages;
  for (int i = 0; i < count; ++i) {
    messages.push_back(candela::MessageToPost{
        candela::MessageKind::kGreeting, area.string(),
        "USER " + std::to_string(i) + (i % 3 == 1 ? std::string(20 + i % 7, 'X') : ""), "Sam Sysop",
        "Happy Birthday", "12-21-94", '\x04',
        candela::MessageBody(candela::GreetingBody("Wednesday, 21st December 1994", "The Board",
                                                   candela::kVersionText, 1994))});
  }
  return messages;
}

// Posts the messages, many at once or one by one, to the end or to the first
// error; what was posted as "number recipient" lines, then the error's words.
std::string PostAll(const std::vector<candela::MessageToPost>& messages, bool alone) {
  candela::OpenAreas areas;
  std::string said;
  try {
    // The index moves by the number posted, since a call may end early with part of the messages;
    // the next call takes up the rest. This relies on a call posting at least one message or
    // throwing.
    for (std::size_t at = 0; at < messages.size();) {
      const auto posted = candela::PostMessages(
          areas, std::span<const candela::MessageToPost>(messages).subspan(at), alone);
      EXPECT_FALSE(posted.empty());
      if (!alone && at == 0) {
        EXPECT_EQ(posted.size(), messages.size()) << "all in one call";
      }
      for (const candela::Posted& p : posted)
        said += std::to_string(p.number) + " " + p.recipient + "\n";
      at += posted.size();
    }
  } catch (const files::FatalError& failed) {
    // The words follow without a line end, so the count of line ends in the result is the count of
    // messages posted.
    said += failed.words;
  }
  return said;
}

// 53 rounds of 38 bytes, 2014 in all. There is no end mark, so that a start can add one, add more
// after it, or leave it out.
std::string OldText() {
  std::string text;
  while (text.size() < 2000) text += "\x18SOM0\r\nAn earlier line of message 41\r\n";
  return text;
}

struct Start {
  const char* name;
  std::function<void(const fs::path& area)> make;
};

// The states an area may be in before the posts. Later tests take entry 0 by its index and count
// on its three records, last number 41 and text file 00005.MES, so new entries belong after it.
const Start kStarts[] = {
    {"text file ending in an end mark",
     [](const fs::path& area) {
       WriteBytes(area / "MESSAGE.CTL",
                  HeaderWithNumber(39) + HeaderWithNumber(40) + HeaderWithNumber(41));
       WriteBytes(area / "GTMSGS" / "00005.MES", OldText() + "\x1A");
     }},
    {"end mark within the last record's length, more after it",
     [](const fs::path& area) {
       WriteBytes(area / "MESSAGE.CTL", HeaderWithNumber(41));
       // The mark stands at offset 2014 with 50 bytes behind it, so it is not the last byte of the
       // file.
       WriteBytes(area / "GTMSGS" / "00005.MES", OldText() + "\x1A" + std::string(50, 'x'));
     }},
    {"no text file yet",
     [](const fs::path& area) { WriteBytes(area / "MESSAGE.CTL", HeaderWithNumber(40)); }},
    {"half a record after the last",
     [](const fs::path& area) {
       // 192 bytes hold one whole record. The 64 after it do not count as a record, so the next
       // one belongs at offset 128, over them.
       WriteBytes(area / "MESSAGE.CTL", HeaderWithNumber(41) + std::string(64, 'h'));
       WriteBytes(area / "GTMSGS" / "00005.MES", OldText());
     }},
};

}  // namespace

TEST(Posting, MessagesPostedTogetherAreTheBytesOfMessagesPostedOneByOne) {
  for (const Start& start : kStarts) {
    SCOPED_TRACE(start.name);
    testing_support::PinMoment(1994, 12, 21, 9, 5);
    testing_support::TempDir root;
    // Two areas prepared alike under one root: one takes the messages singly, the other all
    // together.
    const fs::path single = root / "single", together = root / "together";
    for (const fs::path& area : {single, together}) {
      fs::create_directories(area / "GTMSGS");
      start.make(area);
    }
    // Into a second text file and a third.
    const std::string singleSaid = PostAll(Greetings(single, 21), true);
    const std::string togetherSaid = PostAll(Greetings(together, 21), false);
    // 21 posts after 41 run from 42 to 62 and touch files 5, 6 and 7; after 40 they run from 41 to
    // 61, over the same three.
    EXPECT_EQ(TreeSnapshot(together), TreeSnapshot(single));
    EXPECT_EQ(togetherSaid, singleSaid);
    // The comparisons above would also hold if both ways had failed alike, so this makes sure that
    // all 21 were posted.
    EXPECT_EQ(std::count(singleSaid.begin(), singleSaid.end(), '\n'), 21);
  }
}

// A signal waits until the post in hand is whole: the call ends with what it
// posted, so that it is still shown.
TEST(Posting, ASignalEndsTheCallAfterThePostInHand) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  testing_support::TempDir root;
  const fs::path area = root / "area";
  fs::create_directories(area / "GTMSGS");
  kStarts[0].make(area);  // the last number 41: 42 to 50 go into the text file in hand
  candela::OpenAreas areas;
  // Must come before the raise, as SIGTERM would otherwise end the test program.
  platform::InstallSignalHandlers();
  ::raise(SIGTERM);  // caught by the handler, as in a run
  const auto messages = Greetings(area, 12);
  const auto posted = candela::PostMessages(areas, messages, false);
  // Cleared at once, so that the pending signal does not cut short the posts of a later test.
  platform::ClearSignal();
  // 42 to 50 make nine messages. The remaining three, 51 to 53, belong to 00006.MES and are not
  // begun.
  EXPECT_EQ(posted.size(), 9u);
  // Three old records and nine new ones; a header for a message that was not posted would make the
  // file longer.
  EXPECT_EQ(fs::file_size(area / "MESSAGE.CTL"), (3u + 9) * 128);
}

// Posts greetings in a child process under a limit on the size of the files
// it writes; gives what PostAll says.
std::string PostUnderLimitInChild(const fs::path& area, int count, bool alone, rlim_t limit) {
  // The limit is set in a child because it holds for the whole process, and a hard limit once
  // lowered cannot be raised again without privileges.
  return testing_support::TextFromChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit size{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &size);
    return PostAll(Greetings(area, count), alone);
  });
}

// Posting together must not lose messages that would have fitted: when the write for all five
// fails, the first two are still to be posted and reported, and the error comes after them.
TEST(Posting, AWriteThatFailsPostsTheMessagesThatFitAsOneByOneWould) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  testing_support::TempDir root;
  const fs::path single = root / "single", together = root / "together";
  for (const fs::path& area : {single, together}) {
    fs::create_directories(area / "GTMSGS");
    kStarts[0].make(area);
  }
  // Room in the text file for two greetings more, not three.
  const rlim_t limit = fs::file_size(single / "GTMSGS" / "00005.MES") + 2 * 660;
  // The limit is 2015 + 1320 = 3335 bytes. Greetings of 657 bytes, written from offset 2014, end
  // at 2671 and 3328; a third would need 3985.
  const std::string singleSaid = PostUnderLimitInChild(single, 5, true, limit);
  const std::string togetherSaid = PostUnderLimitInChild(together, 5, false, limit);
  // Message 1 has 20 + 1 % 7 = 21 X's in its name. The third post adds no line of its own, just
  // the error's words.
  EXPECT_EQ(singleSaid, "42 USER 0\n43 USER 1" + std::string(21, 'X') + "\nDisk full");
  EXPECT_EQ(togetherSaid, singleSaid);
  // Also shows that the part of the third greeting that did fit was taken out again in both areas,
  // or in neither.
  EXPECT_EQ(TreeSnapshot(together), TreeSnapshot(single));
  // The three old records and the two new ones, with no header left for the greeting that failed.
  EXPECT_EQ(fs::file_size(together / "MESSAGE.CTL"), 5u * 128);
}
