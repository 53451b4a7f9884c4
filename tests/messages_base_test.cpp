// The message base formats: header records, text file names, appending.
#include <gtest/gtest.h>

#include <string>

#include "messages/base.h"
#include "platform/files.h"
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

TEST(MessagesBase, AppendBeginsAtTheFirstEndMarkWithinTheLast128Bytes) {
  std::string old(200, 'x');
  old[50] = '\x1A';  // 150 bytes from the end: not looked at
  std::string twoMarks(200, 'x');
  twoMarks[100] = '\x1A';
  twoMarks[150] = '\x1A';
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
      {"mark too far from the end", old, 200},
      {"two marks", twoMarks, 100},
  };
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::WriteBytes(dir / "00001.MES", c.bytes);
    platform::File file =
        platform::OpenFile((dir / "00001.MES").string(), platform::OpenMode::kRead);
    EXPECT_EQ(candela::TextAppendOffset(file), c.offset);
  }
}

}  // namespace
