// The undo record's bytes: read back as written, and nothing when cut short
// or changed.
#include <gtest/gtest.h>

#include <algorithm>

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
