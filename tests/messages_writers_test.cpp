// Posting greetings and listings into a message area, checked byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "messages/writers.h"
#include "platform/files.h"
#include "run/candela.h"
#include "test_support.h"

namespace {

using testing_support::Blanks;
using testing_support::NulPadded;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// A record the host wrote earlier: its number and a recipient.
std::string EarlierRecord(unsigned char low, unsigned char high) {
  // Records are 128 bytes. Bytes 1-2 hold the number, low byte first, and the recipient's field
  // starts at 34, after 3 leading bytes and the 31-byte sender. All other bytes stay zero. For
  // example, EarlierRecord(0xF4, 0x01) is message 0x01F4 = 500.
  std::string record(128, '\0');
  record[1] = static_cast<char>(low);
  record[2] = static_cast<char>(high);
  record.replace(34, 7, "Earlier");
  return record;
}

// Every text line is centred over 78 columns, while the separator is 77 wide: a blank and 76 bytes
// of CDh.
const std::string kSeparator = " " + std::string(76, '\xCD') + "\r\n";

// The greeting of the boards below, posted in 1994, by hand.
std::string ExpectedGreeting(char slot, const std::string& centredDate,
                             const std::string& centredFrom) {
  // Blanks are counted by hand so the expected bytes don't lean on the writer's own centring. Each
  // line fills 78 columns, and an odd blank goes to the right: the 37-character "B I G" line
  // leaves 41, so 20 before and 21 after. The caller must pass the date and "From" lines already
  // centred. The slot is the last digit of the number less one, so 42 gives '1'.
  return std::string("\x18SOM") + slot + "\r\n" + kSeparator + "\r\n" + Blanks(12) +
         "I've Just Noticed That You Are Having A Birthday Today" + Blanks(12) + "\r\n" + "\r\n" +
         centredDate + "\r\n" + "\r\n" + Blanks(24) + "And I Would Like To Wish You A" +
         Blanks(24) + "\r\n" + "\r\n" + Blanks(20) + "B I G    H A P P Y    B I R T H D A Y" +
         Blanks(21) + "\r\n" + "\r\n" + centredFrom + "\r\n" + "\r\n" + kSeparator + Blanks(24) +
         "Posted by CANDELA v1.04\xE1 1994" + Blanks(25) + "\r\n";
}

// The banner as box-drawing glyphs, turned into CP437 by a table of its own.
std::string BoxGlyphsToCp437(const std::string& utf8) {
  static const std::pair<const char*, char> kGlyphs[] = {
      {"─", '\xC4'}, {"╥", '\xD2'}, {"╓", '\xD6'}, {"╖", '\xB7'}, {"║", '\xBA'},
      {"╟", '\xC7'}, {"╢", '\xB6'}, {"╙", '\xD3'}, {"╜", '\xBD'}, {"╨", '\xD0'},
  };
  std::string out;
  // The index has no step in the loop header because a blank is one byte and a box glyph three in
  // UTF-8; each branch advances it by its own width.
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
    // ADD_FAILURE is used because the fatal ASSERT macros need a function returning void. It
    // doesn't stop the function, so the break below is needed: with no match the index would never
    // advance and the loop would not end.
    if (!found) ADD_FAILURE() << "not a banner glyph at " << i;
    if (!found) break;
  }
  return out;
}

std::string ExpectedListing(char slot, const std::string& tableLines) {
  // Two banner lines of three rows each. The first three rows are 58 columns wide and the last
  // three 57, which is why the padding below depends on i.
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
    // Checks the drawing above, not the writer: a mistyped row is reported here by its width,
    // before it shows up as a mismatch in the whole text. After conversion one byte is one column,
    // so size() is the width.
    EXPECT_EQ(row.size(), i < 3 ? 58u : 57u);
    text += Blanks(10) + row + Blanks(i < 3 ? 10 : 11) + "\r\n";
  }
  text += kSeparator + "  Name" + Blanks(29) + "City" + Blanks(29) + "Yr  A  M\r\n" + kSeparator +
          tableLines + kSeparator + Blanks(24) + "Posted by CANDELA v1.04\xE1 1994" + Blanks(25) +
          "\r\n";
  return text;
}

// A message area and a program directory under one temporary root. No MESSAGE.CTL is made, so each
// test writes the earlier records it wants numbering to continue from. The root must stay declared
// before area, whose initializer uses it.
struct Board {
  testing_support::TempDir root;
  std::string area = (root / "MSGS1").string();
  candela::RunSettings settings;

  Board() {
    std::filesystem::create_directories(root / "MSGS1" / "GTMSGS");
    std::filesystem::create_directories(root / "PVK");
    settings.programDir = (root / "PVK").string();
    settings.versionText = candela::kVersionText;
    // The outer blanks are there on purpose: the expected "From All Of Us At The Candela Board"
    // line has none of them, so the name must be trimmed before it is centred.
    settings.boardName = "  The Candela Board  ";
  }
};

// The header goes first because it settles the number, and with it the text file and slot that the
// greeting is written to. AddMessageHeader also stores the number in settings.messageNumber.
// Writing the text before the message is returned makes the post complete; a header left without
// text is removed again.
candela::NewMessage Greet(Board& board, const std::string& area, const std::string& recipient,
                          const std::string& dateText, char weekday) {
  candela::NewMessage message =
      candela::AddMessageHeader(board.settings.messageNumber, recipient, area, "Sam Sysop",
                                "Happy Birthday", dateText, "", weekday, '\x01');
  candela::WriteGreetingMessage(area, message, board.settings.versionText, board.settings.todayLong,
                                board.settings.boardName);
  return message;
}

candela::NewMessage List(Board& board, const std::string& area, const std::string& dateText,
                         char weekday) {
  candela::NewMessage message = candela::AddMessageHeader(
      board.settings.messageNumber, "Sam Sysop", area, "CANDELA v" + board.settings.versionText,
      "Todays Birthday Listings", dateText, "", weekday, '\x01');
  candela::WriteListingMessage(
      area, message, board.settings.versionText,
      platform::ReadTextLines(board.settings.programDir + "\\msg2sys.lst"));
  return message;
}

// Three records, the last number 41, and message 41's text ended by a Ctrl-Z.
TEST(MessagesPost, GreetingAfterMessage41IsRecord4Number42InFile5Slot1) {
  testing_support::PinMoment(1994, 1, 5, 0, 7);
  Board board;
  board.settings.todayLong = "Wednesday, 5th January 1994";
  // The next number follows the last record: 41 gives 42. Ten messages share a text file, so 42
  // goes to file (42 - 1) / 10 + 1 = 5, slot (42 - 1) % 10 = 1.
  const std::string control = EarlierRecord(39, 0) + EarlierRecord(40, 0) + EarlierRecord(41, 0);
  const std::string oldText = "\x18SOM0\r\nAn earlier message\r\n";
  WriteBytes(board.root / "MSGS1" / "MESSAGE.CTL", control);
  // The Ctrl-Z must be overwritten by the new text: the expected file below has oldText followed
  // directly by the greeting.
  WriteBytes(board.root / "MSGS1" / "GTMSGS" / "00005.MES", oldText + "\x1A");

  candela::NewMessage message = Greet(board, board.area, "Jane Citizen", " 1-05-94", '\x04');

  EXPECT_EQ(message.number, 42);
  EXPECT_EQ(message.textFileName, "00005.MES");
  EXPECT_EQ(message.openingLine, "\x18SOM1");
  EXPECT_EQ(board.settings.messageNumber, 42.0f);
  // Field offsets: number 1, sender 3, recipient 34, subject 65, date 96, net 105, time 107,
  // weekday 113, node 116, and the last argument's byte at 118. Literals with embedded zeros need
  // an explicit length, or the string would end at the first zero.
  const std::string record =
      std::string("\x00\x2A\x00", 3) + NulPadded("Sam Sysop", 31) + NulPadded("Jane Citizen", 31) +
      NulPadded("Happy Birthday", 31) + std::string(" 1-05-94\0", 9) + std::string(2, '\0') +
      std::string("24:07\0", 6) + "\x04" + std::string(4, '\0') + "\x01" + std::string(9, '\0');
  ASSERT_EQ(record.size(), 128u);
  EXPECT_EQ(ReadBytes(board.root / "MSGS1" / "MESSAGE.CTL"), control + record);
  EXPECT_EQ(
      ReadBytes(board.root / "MSGS1" / "GTMSGS" / "00005.MES"),
      oldText + ExpectedGreeting('1', Blanks(25) + "Wednesday, 5th January 1994" + Blanks(26),
                                 Blanks(21) + "From All Of Us At The Candela Board" + Blanks(22)));
}

// The time of posting and the address text go into their fields.
TEST(MessagesPost, TimeAndAddressFields) {
  struct Case {
    int hour, minute;
    const char* address;
    const char* time;  // 6 bytes at 107
    std::string net;   // 2 bytes at 105
    std::string node;  // 2 bytes at 116
  };
  // Hour 0 is written as 24, and a one-digit hour gets a leading blank. Address numbers are stored
  // low byte first: 456 = 1C8h becomes C8 01. Blanks around the numbers are ignored, and an
  // address that isn't numeric leaves both fields zero.
  const Case cases[] = {
      {0, 7, "", "24:07", std::string(2, '\0'), std::string(2, '\0')},
      {9, 5, "", " 9:05", std::string(2, '\0'), std::string(2, '\0')},
      {13, 45, "123/456", "13:45", std::string("\x7B\x00", 2), std::string("\xC8\x01", 2)},
      {0, 0, "  7/ 12", "24:00", std::string("\x07\x00", 2), std::string("\x0C\x00", 2)},
      {23, 59, "ABC/DEF", "23:59", std::string(2, '\0'), std::string(2, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    testing_support::PinMoment(1994, 12, 21, c.hour, c.minute);
    Board board;
    WriteBytes(board.root / "MSGS1" / "MESSAGE.CTL", EarlierRecord(1, 0));
    // Called directly, not through Greet, which always passes an empty address.
    candela::NewMessage message = candela::AddMessageHeader(
        board.settings.messageNumber, "Jane Citizen", board.area, "Sam Sysop", "Happy Birthday",
        "12-21-94", c.address, '\x04', '\x01');
    candela::WriteGreetingMessage(board.area, message, "1.04\xE1", board.settings.todayLong,
                                  board.settings.boardName);
    std::string record = ReadBytes(board.root / "MSGS1" / "MESSAGE.CTL").substr(128);
    // Must be fatal: on a shorter record the substr calls below could throw instead of reporting a
    // failure.
    ASSERT_EQ(record.size(), 128u);
    EXPECT_EQ(record.substr(96, 9), std::string("12-21-94\0", 9));
    EXPECT_EQ(record.substr(105, 2), c.net);
    EXPECT_EQ(record.substr(107, 6), std::string(c.time) + '\0');
    EXPECT_EQ(record.substr(116, 2), c.node);
  }
}

// One area for greetings and listing, last number 99: the greetings are 100
// (00010.MES, slot 9) and 101 (00011.MES, slot 0), the listing 102 (slot 1).
TEST(MessagesPost, TwoGreetingsAndTheListingInOneArea) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  Board board;
  board.settings.todayLong = "Wednesday, 21st December 1994";
  board.settings.boardName = "";
  const std::string control = EarlierRecord(98, 0) + EarlierRecord(99, 0);
  // Messages 98 and 99 sit in slots 7 and 8 of file 10, which leaves only slot 9 for message 100.
  // Message 101 then has to start a new file.
  const std::string oldText = "\x18SOM7\r\nMessage 98\r\n\x18SOM8\r\nMessage 99\r\n";
  WriteBytes(board.root / "MSGS1" / "MESSAGE.CTL", control);
  WriteBytes(board.root / "MSGS1" / "GTMSGS" / "00010.MES", oldText + "\x1A");
  // The rows must come through unchanged, including the blank after the N in the second one.
  const std::string table =
      "  Jane Citizen                     Sydney NSW                        24  20  Y\r\n"
      "  John Smith                       Not Available                     60  5  N \r\n";
  WriteBytes(board.root / "PVK" / "msg2sys.lst", table);

  EXPECT_EQ(Greet(board, board.area, "Jane Citizen", "12-21-94", '\x04').number, 100);
  EXPECT_EQ(Greet(board, board.area, "John Smith", "12-21-94", '\x04').number, 101);
  candela::NewMessage listing = List(board, board.area, "12-21-94", '\x04');
  EXPECT_EQ(listing.number, 102);
  EXPECT_EQ(listing.textFileName, "00011.MES");
  EXPECT_EQ(board.settings.messageNumber, 102.0f);

  const std::string tail = std::string("12-21-94\0", 9) + std::string(2, '\0') +
                           std::string(" 9:05\0", 6) + "\x04" + std::string(4, '\0') + "\x01" +
                           std::string(9, '\0');
  // Only the low byte of the number varies, so this serves numbers up to 255; here 64h to 66h are
  // 100 to 102.
  auto record = [&](char number, const std::string& sender, const std::string& recipient,
                    const std::string& subject) {
    return std::string("\x00", 1) + number + std::string("\x00", 1) + NulPadded(sender, 31) +
           NulPadded(recipient, 31) + NulPadded(subject, 31) + tail;
  };
  EXPECT_EQ(ReadBytes(board.root / "MSGS1" / "MESSAGE.CTL"),
            control + record('\x64', "Sam Sysop", "Jane Citizen", "Happy Birthday") +
                record('\x65', "Sam Sysop", "John Smith", "Happy Birthday") +
                record('\x66', "CANDELA v1.04\xE1", "Sam Sysop", "Todays Birthday Listings"));

  // An empty board name leaves "From All Of Us At " alone, 18 characters.
  const std::string date = Blanks(24) + "Wednesday, 21st December 1994" + Blanks(25);
  // The blank after "At" is kept and counts towards the width: 78 - 18 = 60, so 30 on each side.
  const std::string from = Blanks(30) + "From All Of Us At " + Blanks(30);
  EXPECT_EQ(ReadBytes(board.root / "MSGS1" / "GTMSGS" / "00010.MES"),
            oldText + ExpectedGreeting('9', date, from));
  EXPECT_EQ(ReadBytes(board.root / "MSGS1" / "GTMSGS" / "00011.MES"),
            ExpectedGreeting('0', date, from) + ExpectedListing('1', table));
}

// Each area numbers its own messages; messageNumber follows the last post.
// With nobody's birthday the listing's table is empty.
TEST(MessagesPost, SeparateAreasAndAnEmptyBirthdayTable) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  Board board;
  board.settings.todayLong = "Wednesday, 21st December 1994";
  const std::string listingArea = (board.root / "LISTING").string();
  std::filesystem::create_directories(board.root / "LISTING" / "GTMSGS");
  WriteBytes(board.root / "MSGS1" / "MESSAGE.CTL", EarlierRecord(7, 0));
  WriteBytes(board.root / "LISTING" / "MESSAGE.CTL", EarlierRecord(0xF4, 0x01));  // 500
  WriteBytes(board.root / "PVK" / "msg2sys.lst", "");

  EXPECT_EQ(Greet(board, board.area, "Jane Citizen", "12-21-94", '\x04').textFileName, "00001.MES");
  EXPECT_EQ(board.settings.messageNumber, 8.0f);
  EXPECT_EQ(List(board, listingArea, "12-21-94", '\x04').number, 501);
  EXPECT_EQ(board.settings.messageNumber, 501.0f);
  // The number is 9 although messageNumber holds 501 by now: it comes from the last record in the
  // area's own MESSAGE.CTL, not from the settings.
  EXPECT_EQ(Greet(board, board.area, "John Smith", "12-21-94", '\x04').number, 9);

  // Message 501 is the first of its ten: file 500 / 10 + 1 = 51, slot 0.
  EXPECT_EQ(ReadBytes(board.root / "LISTING" / "GTMSGS" / "00051.MES"), ExpectedListing('0', ""));
  std::string greetings = ReadBytes(board.root / "MSGS1" / "GTMSGS" / "00001.MES");
  EXPECT_EQ(greetings.find("\x18SOM7\r\n"), 0u);
  EXPECT_NE(greetings.find("\x18SOM8\r\n"), std::string::npos);
}

// A header whose text is never written does not stay behind, and its number
// is given again.
TEST(MessagesPost, HeaderWithoutTextIsTakenOutAgain) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  Board board;
  const std::string control = EarlierRecord(41, 0);
  WriteBytes(board.root / "MSGS1" / "MESSAGE.CTL", control);
  {
    // The message needs a name and this inner block. A discarded temporary would be gone before
    // the size check, and without the block it would still be alive when the control file is
    // compared.
    candela::NewMessage dropped =
        candela::AddMessageHeader(board.settings.messageNumber, "Jane Citizen", board.area,
                                  "Sam Sysop", "Happy Birthday", "12-21-94", "", '\x04', '\x01');
    // The header is on disk as soon as it is added, before any text: 128 earlier bytes plus 128
    // new ones.
    EXPECT_EQ(ReadBytes(board.root / "MSGS1" / "MESSAGE.CTL").size(), 256u);
  }
  EXPECT_EQ(ReadBytes(board.root / "MSGS1" / "MESSAGE.CTL"), control);
  EXPECT_EQ(Greet(board, board.area, "Jane Citizen", "12-21-94", '\x04').number, 42);
}

}  // namespace
