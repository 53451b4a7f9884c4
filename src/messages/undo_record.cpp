#include "messages/undo_record.h"

#include <algorithm>
#include <cstring>

namespace candela {

namespace {

const char kMagic[16] = {'C', 'A', 'N', 'D', 'E', 'L', 'A',  ' ',
                         'U', 'N', 'D', 'O', ' ', '1', '\r', '\n'};

// Offsets of the fixed part.
constexpr std::size_t kSizeAt = 16;  // 32 bits: the whole record's length
constexpr std::size_t kNumberAt = 20;
constexpr std::size_t kFlagsAt = 22;  // bit 0: the text file existed
constexpr std::size_t kCountAt = 23;  // the messages posted together; 0 is read as 1
constexpr int kLargestCount = 255;
constexpr std::size_t kControlLengthAt = 24;
constexpr std::size_t kRecordOffsetAt = 32;
constexpr std::size_t kTextLengthAt = 40;
constexpr std::size_t kTextStartAt = 48;
constexpr std::size_t kHeaderAt = 56;
constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kAreaSizeAt = 184;
constexpr std::size_t kControlTailSizeAt = 188;
constexpr std::size_t kTextTailSizeAt = 192;
constexpr std::size_t kTextsAt = 196;
constexpr std::size_t kCheckSize = kUndoCheckSize;
constexpr std::size_t kLargestArea = 1 << 16;

void Put(char* bytes, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t Get(const std::string& bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i)
    value |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return value;
}

// FNV-1a, 64 bits: enough to tell a record cut short from a whole one.
std::uint64_t Check(const char* bytes, std::size_t size) {
  std::uint64_t hash = 14695981039346656037ull;
  auto step = [&hash](char c) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  };
  // Eight bytes a round: the same steps, a fraction of the loop's own work.
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    step(bytes[i]);
    step(bytes[i + 1]);
    step(bytes[i + 2]);
    step(bytes[i + 3]);
    step(bytes[i + 4]);
    step(bytes[i + 5]);
    step(bytes[i + 6]);
    step(bytes[i + 7]);
  }
  for (; i < size; ++i) step(bytes[i]);
  return hash;
}

std::uint64_t Check(const std::string& bytes, std::size_t size) {
  return Check(bytes.data(), size);
}

// Copies size bytes of text from its byte from on to to; bytes past the
// text's end stay as they are (zeros).
void CopyPart(char* to, const std::string& text, std::size_t from, std::size_t size) {
  if (from < text.size()) text.copy(to, std::min(size, text.size() - from), from);
}

}  // namespace

std::string EncodeUndoRecord(const UndoRecord& record) {
  std::string bytes;
  EncodeUndoRecord(record, bytes);
  return bytes;
}

void EncodeUndoRecord(const UndoRecord& record, std::string& bytes) {
  // The last record at its fixed place, any earlier ones after the texts.
  const int count = std::clamp(record.count, 1, kLargestCount);
  const std::size_t earlier = kHeaderSize * static_cast<std::size_t>(count - 1);
  const std::size_t size = kTextsAt + record.area.size() + record.controlTail.size() +
                           record.textTail.size() + earlier + kCheckSize;
  bytes.assign(size, '\0');
  char* out = bytes.data();
  std::memcpy(out, kMagic, sizeof kMagic);
  Put(out, kSizeAt, size, 4);
  Put(out, kNumberAt, static_cast<std::uint64_t>(record.number), 2);
  out[kFlagsAt] = record.textFileExisted ? 1 : 0;
  Put(out, kCountAt, static_cast<std::uint64_t>(count), 1);
  Put(out, kControlLengthAt, static_cast<std::uint64_t>(record.controlLength), 8);
  Put(out, kRecordOffsetAt, static_cast<std::uint64_t>(record.recordOffset), 8);
  Put(out, kTextLengthAt, static_cast<std::uint64_t>(record.textLength), 8);
  Put(out, kTextStartAt, static_cast<std::uint64_t>(record.textStart), 8);
  // The header records as count of them: cut there, or padded with zeros.
  CopyPart(out + kHeaderAt, record.header, earlier, kHeaderSize);
  Put(out, kAreaSizeAt, record.area.size(), 4);
  Put(out, kControlTailSizeAt, record.controlTail.size(), 4);
  Put(out, kTextTailSizeAt, record.textTail.size(), 4);
  std::size_t at = kTextsAt;
  for (const std::string* text : {&record.area, &record.controlTail, &record.textTail}) {
    text->copy(out + at, text->size());
    at += text->size();
  }
  CopyPart(out + at, record.header, 0, earlier);
  Put(out, size - kCheckSize, Check(out, size - kCheckSize), 8);
}

std::optional<UndoRecord> DecodeUndoRecord(const std::string& bytes) {
  if (bytes.size() < kTextsAt + kCheckSize) return std::nullopt;
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  // The record says its own size: a clear spoils its check value rather than
  // give the file's blocks back, so a shorter record may stand before the
  // rest of a longer earlier one.
  const std::uint64_t size = Get(bytes, kSizeAt, 4);
  if (size < kTextsAt + kCheckSize || size > bytes.size()) return std::nullopt;
  if (Get(bytes, size - kCheckSize, 8) != Check(bytes, size - kCheckSize)) return std::nullopt;
  const std::uint64_t areaSize = Get(bytes, kAreaSizeAt, 4);
  const std::uint64_t controlTailSize = Get(bytes, kControlTailSizeAt, 4);
  const std::uint64_t textTailSize = Get(bytes, kTextTailSizeAt, 4);
  const int count = std::max(1, static_cast<int>(Get(bytes, kCountAt, 1)));
  const std::uint64_t earlier = kHeaderSize * static_cast<std::uint64_t>(count - 1);
  if (areaSize == 0 || areaSize > kLargestArea || controlTailSize > kLargestUndoTail ||
      textTailSize > kLargestUndoTail ||
      kTextsAt + areaSize + controlTailSize + textTailSize + earlier + kCheckSize != size)
    return std::nullopt;
  UndoRecord record;
  record.number = static_cast<int>(Get(bytes, kNumberAt, 2));
  record.textFileExisted = (bytes[kFlagsAt] & 1) != 0;
  record.count = count;
  record.controlLength = static_cast<std::int64_t>(Get(bytes, kControlLengthAt, 8));
  record.recordOffset = static_cast<std::int64_t>(Get(bytes, kRecordOffsetAt, 8));
  record.textLength = static_cast<std::int64_t>(Get(bytes, kTextLengthAt, 8));
  record.textStart = static_cast<std::int64_t>(Get(bytes, kTextStartAt, 8));
  record.area = bytes.substr(kTextsAt, areaSize);
  record.controlTail = bytes.substr(kTextsAt + areaSize, controlTailSize);
  record.textTail = bytes.substr(kTextsAt + areaSize + controlTailSize, textTailSize);
  record.header = bytes.substr(kTextsAt + areaSize + controlTailSize + textTailSize, earlier) +
                  bytes.substr(kHeaderAt, kHeaderSize);
  // Numbers that no post could have recorded.
  if (record.number < 1 || record.number + record.count - 1 > 32767 || record.controlLength < 0 ||
      record.recordOffset < 0 || record.textLength < 0 || record.textStart < 0 ||
      record.textStart > record.textLength ||
      static_cast<std::uint64_t>(record.textLength - record.textStart) != textTailSize ||
      static_cast<std::uint64_t>(
          std::max<std::int64_t>(0, record.controlLength - record.recordOffset)) != controlTailSize)
    return std::nullopt;
  return record;
}

}  // namespace candela
