// The undo record's bytes: read back as written, and nothing when cut short
// or changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "messages/undo_record.h"

namespace {

candela::UndoRecord SampleRecord() {
  candela::UndoRecord record;
  record.area = "C:\\GT\\AREA";
  record.number = 42;
  record.controlLength = 300;
  record.recordOffset = 256;
  record.controlTail = std::string(44, '\x5A');
  for (char fill : {'\x01', '\x02', '\x03'}) record.header.append(128, fill);
  record.textFileExisted = true;
  record.textLength = 2050;
  record.textStart = 2049;
  record.textTail.assign(1, '\x1A');
  record.count = 3;
  return record;
}

TEST(UndoRecord, ReadsBackWhatWasWritten) {
  const candela::UndoRecord record = SampleRecord();
  std::optional<candela::UndoRecord> back = candela::DecodeUndoRecord(EncodeUndoRecord(record));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->area, record.area);
  EXPECT_EQ(back->number, 42);
  EXPECT_EQ(back->count, 3);
  EXPECT_EQ(back->controlLength, 300);
  EXPECT_EQ(back->recordOffset, 256);
  EXPECT_EQ(back->controlTail, record.controlTail);
  EXPECT_EQ(back->header, record.header);
  EXPECT_TRUE(back->textFileExisted);
  EXPECT_EQ(back->textLength, 2050);
  EXPECT_EQ(back->textStart, 2049);
  EXPECT_EQ(back->textTail, "\x1A");
}

// The bytes byte by byte, the check value aside: the last header record at
// its fixed place, the earlier ones after the texts, the records padded with
// zeros or cut to the count (at most 255). Encoded into bytes that held a
// longer record, nothing of that one stays.
TEST(UndoRecord, LaidOutByteByByteWhateverTheBytesHeldBefore) {
  auto le = [](std::uint64_t value, int width) {
    std::string bytes;
    for (int i = 0; i < width; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
  };
  struct Case {
    int count;
    std::size_t headerSize;
    int countWritten;
  };
  const Case cases[] = {{1, 128, 1}, {2, 200, 2}, {2, 3 * 128, 2}, {300, 10 * 128, 255}};
  std::string reused = EncodeUndoRecord(SampleRecord()) + std::string(40000, '\x55');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    candela::UndoRecord record = SampleRecord();
    record.count = c.count;
    record.header.clear();
    for (std::size_t i = 0; i < c.headerSize; ++i) record.header += static_cast<char>(i % 251 + 1);
    std::string header = record.header;
    header.resize(128 * static_cast<std::size_t>(c.countWritten), '\0');
    const std::size_t earlier = header.size() - 128;
    std::string expected = std::string("CANDELA UNDO 1\r\n", 16);
    const std::size_t size = 196 + record.area.size() + record.controlTail.size() +
                             record.textTail.size() + earlier + candela::kUndoCheckSize;
    expected += le(size, 4) + le(42, 2) + "\x01" + le(c.countWritten, 1) + le(300, 8) + le(256, 8) +
                le(2050, 8) + le(2049, 8) + header.substr(earlier) + le(record.area.size(), 4) +
                le(record.controlTail.size(), 4) + le(record.textTail.size(), 4) + record.area +
                record.controlTail + record.textTail + header.substr(0, earlier);
    const std::string bytes = EncodeUndoRecord(record);
    ASSERT_EQ(bytes.size(), size);
    EXPECT_EQ(bytes.substr(0, size - candela::kUndoCheckSize), expected);
    candela::EncodeUndoRecord(record, reused);
    EXPECT_EQ(reused, bytes);
    std::optional<candela::UndoRecord> back = candela::DecodeUndoRecord(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->header, header);
  }
}

TEST(UndoRecord, ARecordCutShortOrChangedIsNone) {
  const std::string bytes = EncodeUndoRecord(SampleRecord());
  // Cut anywhere, as a kill during its write would leave it.
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(candela::DecodeUndoRecord(bytes.substr(0, size))) << size;
  for (std::size_t at = 0; at < bytes.size(); at += 7) {
    std::string changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ 0x40);
    EXPECT_FALSE(candela::DecodeUndoRecord(changed)) << at;
  }
  // A clear spoils the check value and leaves the rest, so a later record
  // stands before or over what is left of the earlier one: written whole it
  // reads as itself; cut anywhere while it is written, as nothing, and never
  // as the finished earlier post.
  candela::UndoRecord shorter = SampleRecord();
  shorter.area = "C:\\A";
  const std::string newer = EncodeUndoRecord(shorter);
  std::string spoilt = bytes;
  for (std::size_t at = spoilt.size() - candela::kUndoCheckSize; at < spoilt.size(); ++at)
    spoilt[at] = static_cast<char>(~spoilt[at]);
  ASSERT_LT(newer.size(), spoilt.size());
  EXPECT_FALSE(candela::DecodeUndoRecord(spoilt));
  std::optional<candela::UndoRecord> over =
      candela::DecodeUndoRecord(newer + spoilt.substr(newer.size()));
  ASSERT_TRUE(over);
  EXPECT_EQ(over->area, "C:\\A");
  for (std::size_t size = 0; size < newer.size(); ++size)
    EXPECT_FALSE(candela::DecodeUndoRecord(newer.substr(0, size) + spoilt.substr(size))) << size;
  // And a longer record cut short over a shorter, spoilt one.
  std::string shortSpoilt = newer;
  for (std::size_t at = shortSpoilt.size() - candela::kUndoCheckSize; at < shortSpoilt.size(); ++at)
    shortSpoilt[at] = static_cast<char>(~shortSpoilt[at]);
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    std::string mixed = bytes.substr(0, size);
    if (size < shortSpoilt.size()) mixed += shortSpoilt.substr(size);
    EXPECT_FALSE(candela::DecodeUndoRecord(mixed)) << size;
  }
  EXPECT_TRUE(candela::DecodeUndoRecord(
      bytes + shortSpoilt.substr(std::min(bytes.size(), shortSpoilt.size()))));
  // Values no post records, even with a right check value.
  candela::UndoRecord odd = SampleRecord();
  odd.number = 0;
  EXPECT_FALSE(candela::DecodeUndoRecord(EncodeUndoRecord(odd)));
  odd = SampleRecord();
  odd.textTail = "";
  EXPECT_FALSE(candela::DecodeUndoRecord(EncodeUndoRecord(odd)));
}

}  // namespace
