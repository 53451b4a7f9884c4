// The message base formats: header records, text file names, appending.
#include <gtest/gtest.h>

#include <string>

#include "messages/base.h"
#include "test_support.h"

namespace {

using candela::HeaderRecord;
using testing_support::NulPadded;

// A sender exactly as long as its field, a subject longer than its field,
// numbers that use both bytes, and the greatest message number.
TEST(MessagesBase, HeaderRecordLaidOutByteByByte) {
  HeaderRecord record;
  record.number = 32767;
  record.sender = "Bartholomew Fitzgerald-Smithers";  // 31 characters
  record.recipient = "Jane Citizen";
  record.subject = "Happy Birthday To You And Many More";  // 35 characters
  record.date = " 1-05-94";
  record.netNumber = 123;
  record.time = "24:07";
  record.weekday = 4;
  record.nodeNumber = 456;
  record.flag = 1;

  std::string expected = std::string("\x00\xFF\x7F", 3) +     // 0, number 7FFFh
                         "Bartholomew Fitzgerald-Smithers" +  // 3: no NUL
                         NulPadded("Jane Citizen", 31) +      // 34
                         "Happy Birthday To You And Many " +  // 65: cut to 31
                         std::string(" 1-05-94\0", 9) +       // 96
                         std::string("\x7B\x00", 2) +         // 105: net 123
                         std::string("24:07\0", 6) +          // 107
                         "\x04" + std::string(2, '\0') +      // 113: weekday, 0, 0
                         std::string("\xC8\x01", 2) +         // 116: node 456
                         "\x01" + std::string(9, '\0');       // 118: flag, zeros
  ASSERT_EQ(expected.size(), 128u);
  EXPECT_EQ(candela::EncodeHeaderRecord(record), expected);

  HeaderRecord back = candela::DecodeHeaderRecord(expected);
  EXPECT_EQ(back.number, 32767);
  EXPECT_EQ(back.sender, record.sender);
  EXPECT_EQ(back.recipient, "Jane Citizen");
  EXPECT_EQ(back.subject, "Happy Birthday To You And Many ");
  EXPECT_EQ(back.date, " 1-05-94");
  EXPECT_EQ(back.netNumber, 123);
  EXPECT_EQ(back.time, "24:07");
  EXPECT_EQ(back.weekday, 4);
  EXPECT_EQ(back.nodeNumber, 456);
  EXPECT_EQ(back.flag, 1);
}

// Every byte of an outside text below 20h is "?", wherever it stands in its
// field; bytes from 20h up, CP437's upper half too, and the field after it
// are left as they are. A key holds the same bytes.
TEST(MessagesBase, OutsideTextsAreCleanedInEveryByteOfTheirField) {
  struct Case {
    std::string text, field;
  };
  const Case cases[] = {
      {"", ""},
      {"\x1F\x20\x7F\x80\xA0\xFF", "?\x20\x7F\x80\xA0\xFF"},
      {std::string("A\0B", 3), "A?B"},
      {"ABCDEFG\x01", "ABCDEFG?"},
      {"ABCDEFGH\x02", "ABCDEFGH?"},
      {"\x1B"
       "abcdefghijklmnopqrstuvwxyzABC"
       "\x1A",
       "?abcdefghijklmnopqrstuvwxyzABC?"},
      {"abcdefghijklmnopqrstuvwxyzABCDE"
       "\x01\x02\x03",
       "abcdefghijklmnopqrstuvwxyzABCDE"},
      {std::string(31, '\x07'), std::string(31, '?')},
      {"\xE1\x9A\x84 Jos\x82", "\xE1\x9A\x84 Jos\x82"},
  };
  const std::string next = "R";  // the recipient, whose field follows the sender's
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    HeaderRecord record;
    record.sender = c.text;
    record.recipient = next;
    record.subject = c.text;
    record.date = " 1-05-94";
    const std::string bytes = candela::EncodeHeaderRecord(record);
    EXPECT_EQ(bytes.substr(3, 32), NulPadded(c.field, 31) + next);
    EXPECT_EQ(bytes.substr(65, 32), NulPadded(c.field, 31) + " ");
    EXPECT_EQ(candela::HeaderKeyOf(bytes), candela::HeaderKey(c.text, "R", c.text, record.date));
  }
}

TEST(MessagesBase, NumbersReadBackAsSigned16BitValues) {
  std::string record(128, '\0');
  record[1] = '\xFF';
  record[2] = '\xFF';
  EXPECT_EQ(candela::DecodeHeaderRecord(record).number, -1);
  // A record cut short reads its missing bytes as zeros.
  EXPECT_EQ(candela::DecodeHeaderRecord(std::string("\x00\x29", 2)).number, 41);
}

TEST(MessagesBase, TextFileNamesSlotsAndOpeningLines) {
  struct Case {
    int number;
    const char* fileName;
    int slot;
  };
  const Case cases[] = {
      {1, "00001.MES", 0},   {10, "00001.MES", 9},  {11, "00002.MES", 0},  {42, "00005.MES", 1},
      {100, "00010.MES", 9}, {101, "00011.MES", 0}, {102, "00011.MES", 1}, {32767, "03277.MES", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(candela::TextFileName(c.number), c.fileName);
    EXPECT_EQ(candela::MessageSlot(c.number), c.slot);
    EXPECT_EQ(candela::OpeningLine(c.number), std::string("\x18SOM") + char('0' + c.slot));
  }
}

TEST(MessagesBase, PostingTimeWritesMidnightAs24AndBlanksALeadingZero) {
  struct Case {
    int hour, minute;
    const char* text;
  };
  const Case cases[] = {
      {0, 7, "24:07"},  {9, 5, " 9:05"},    {13, 45, "13:45"}, {0, 0, "24:00"},
      {10, 0, "10:00"}, {100, 5, "100:05"},  // no clock gives it; written as the formatter writes
                                             // it
  };
  for (const Case& c : cases) EXPECT_EQ(candela::PostingTime(c.hour, c.minute), c.text);
}

TEST(MessagesBase, RecordCountRoundsHalfToEven) {
  struct Case {
    std::int64_t length, records;
  };
  const Case cases[] = {
      {0, 0},   {64, 0},  {65, 1},  {128, 1}, {191, 1},
      {192, 2}, {320, 2}, {384, 3}, {448, 4}, {449, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(candela::RecordCount(c.length), c.records);
  }
}

// The one rule of where a text goes, as posting asks it of a text file's
// last bytes; the same rows through a whole run are in the end-to-end tests.
TEST(MessagesBase, AppendWritesOverAnEndMarkOnlyWhenPaddingAloneFollowsIt) {
  const std::string text(200, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    std::int64_t offset;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"no mark", "abc\r\n", 5},
      {"mark at the end", "abc\r\n\x1A", 5},
      {"only a mark", "\x1A", 0},
      {"mark padded with 1Ah and NUL", "abc\r\n\x1A\x1A\0\x1A\0", 5},
      {"mark followed by text", "abc\x1A\r\nmore\r\n", 12},
      {"a stray mark in the text, then the end mark", "abc\x1A def\r\n\x1A", 10},
      {"NULs, then the end mark", std::string("abc\0\0\x1A", 6), 5},
      {"mark exactly 128 bytes from the end", text + "\x1A" + std::string(127, '\0'), 200},
      {"mark 129 bytes from the end", text + "\x1A" + std::string(128, '\0'), 329},
      {"padding alone in the last 128 bytes", text + std::string(128, '\0'), 328},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t from = c.bytes.size() > 128 ? c.bytes.size() - 128 : 0;
    EXPECT_EQ(candela::AppendOffset(std::string_view(c.bytes).substr(from),
                                    static_cast<std::int64_t>(c.bytes.size())),
              c.offset);
  }
}

TEST(MessagesBase, TheNextNumberIsOneAboveTheHighestOfTheLastRecords) {
  using testing_support::HeaderWithNumber;
  std::string sixtyFive;
  for (int n = 1; n <= 65; ++n) sixtyFive += HeaderWithNumber(n == 1 ? 900 : n);
  struct Case {
    const char* name;
    std::string records;
    int next;  // 0: none can be given
  };
  const Case cases[] = {
      {"rising numbers", HeaderWithNumber(40) + HeaderWithNumber(41), 42},
      {"a last one lower than those before it", HeaderWithNumber(40) + HeaderWithNumber(7), 41},
      {"no record", "", 0},
      {"a last one numbered 0", HeaderWithNumber(40) + HeaderWithNumber(0), 0},
      {"a last one numbered below 0", HeaderWithNumber(40) + HeaderWithNumber(-3), 0},
      {"a last one of zeros", HeaderWithNumber(40) + std::string(128, '\0'), 0},
      {"the last number the field holds", HeaderWithNumber(32767), 32768},
      {"a higher number beyond the last 64 is not seen", std::string(sixtyFive).substr(128), 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(candela::NumberAfter(c.records), c.next);
  }
}

}  // namespace
