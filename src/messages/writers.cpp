#include "messages/writers.h"

#include <algorithm>
#include <cmath>

#include "messages/base.h"
#include "messages/texts.h"
#include "platform/time.h"
#include "text/number.h"

namespace candela {

namespace {

// A number of the address text ("NNN/NNN") as the 16-bit field takes it.
int AddressNumber(const std::string& part) {
  double value = std::nearbyint(ReadNumber(part));
  if (value < -32768 || value > 32767) return 0;
  return static_cast<int>(value);
}

// Takes a header back out of its control file; the area's files are closed,
// which lets the lock go, even when putting it back fails.
void RollBackHeader(NewMessage& message) {
  if (message.area == nullptr) return;
  OpenArea& open = *message.area;
  message.area = nullptr;
  try {
    RestoreTail(open.control, message.controlTail, message.recordOffset + kHeaderRecordSize);
  } catch (...) {
    CloseArea(open);
    throw;
  }
  CloseArea(open);
}

void RollBackHeaderQuietly(NewMessage& message) noexcept {
  try {
    RollBackHeader(message);
  } catch (...) {
  }
}

// Ends the post of a message whose text is written.
void CommitHeader(NewMessage& message) {
  OpenArea& open = *message.area;
  message.area = nullptr;
  EndPost(open);
}

// Where a text goes in a text file of this length: over the first 1Ah within
// its last 128 bytes (an end-of-file mark), else at the end; and what it
// writes over, to put back if the post fails.
FileTail AppendPlace(const platform::File& file, std::int64_t length) {
  std::int64_t from = std::max<std::int64_t>(0, length - kHeaderRecordSize);
  std::string last(static_cast<std::size_t>(length - from), '\0');
  last.resize(platform::ReadAt(file, from, last.data(), last.size()));
  std::size_t mark = last.find('\x1A');
  FileTail tail;
  tail.length = length;
  tail.offset = mark == std::string::npos ? length : from + static_cast<std::int64_t>(mark);
  if (mark != std::string::npos) tail.bytes = last.substr(mark);
  return tail;
}

// Where the next text goes once this one ends the file: what AppendPlace
// would find there, told from the text itself.
bool NextAppendPlace(const std::string& text, std::int64_t end, std::int64_t& offset) {
  if (text.size() < static_cast<std::size_t>(kHeaderRecordSize)) return false;
  std::size_t mark = text.find('\x1A', text.size() - kHeaderRecordSize);
  offset = mark == std::string::npos
               ? end
               : end - static_cast<std::int64_t>(text.size()) + static_cast<std::int64_t>(mark);
  return true;
}

// Appends a message's whole text with one write, then ends the post. If
// anything fails, the text file and the header are put back before the first
// error goes on; an error of that roll-back is not reported.
void PostText(const std::string& area, NewMessage& message, const std::string& text) {
  OpenArea& open = *message.area;
  const std::string path = TextFilePath(area, message.textFileName);
  bool created = false;
  bool opened = false;
  bool saved = false;
  FileTail tail;
  std::int64_t start = 0;
  try {
    OpenTextFile(open, path, TextFileNumber(message.number), created);
    opened = true;
    if (open.textPlaceKnown) {
      tail.length = open.textLength;
      tail.offset = std::min(open.textAppendOffset, open.textLength);
      if (tail.offset < tail.length) tail = SaveTail(open.text, tail.offset);
    } else {
      tail = AppendPlace(open.text, open.textLength);
    }
    start = tail.offset;
    saved = true;
    platform::WriteAt(open.text, start, text);
    // Nothing follows the message's last line.
    std::int64_t end = start + static_cast<std::int64_t>(text.size());
    if (tail.length > end) platform::Truncate(open.text, end);
    open.textLength = end;
    open.textPlaceKnown = NextAppendPlace(text, end, open.textAppendOffset);
  } catch (...) {
    try {
      if (opened && open.text.fd >= 0) {
        bool restored =
            !saved || RestoreTail(open.text, tail, start + static_cast<std::int64_t>(text.size()));
        // A text file this post created goes again.
        if (created && restored && platform::FileLength(open.text) == 0) {
          CloseTextFile(open);
          platform::DeleteFile(path);
        }
      }
    } catch (...) {
    }
    RollBackHeaderQuietly(message);
    throw;
  }
  CommitHeader(message);
}

}  // namespace

NewMessage::NewMessage(NewMessage&& other) noexcept
    : textFileName(std::move(other.textFileName)),
      openingLine(std::move(other.openingLine)),
      number(other.number),
      area(other.area),
      recordOffset(other.recordOffset),
      controlTail(std::move(other.controlTail)) {
  other.area = nullptr;
}

NewMessage& NewMessage::operator=(NewMessage&& other) noexcept {
  if (this != &other) {
    RollBackHeaderQuietly(*this);
    textFileName = std::move(other.textFileName);
    openingLine = std::move(other.openingLine);
    number = other.number;
    area = other.area;
    other.area = nullptr;
    recordOffset = other.recordOffset;
    controlTail = std::move(other.controlTail);
  }
  return *this;
}

NewMessage::~NewMessage() {
  RollBackHeaderQuietly(*this);
}

NewMessage AddMessageHeader(float& messageNumber, const std::string& recipient,
                            const std::string& area, const std::string& sender,
                            const std::string& subject, const std::string& dateText,
                            const std::string& addressText, char weekdayCode, char flag) {
  const std::string controlPath = ControlFilePath(area);
  // Read and write, never created: a missing control file is not a new
  // message base. Locked until the text is written, so that no other poster
  // takes the same number.
  OpenArea& open = LockArea(area);
  int number = 0;
  std::int64_t records = 0;
  try {
    // A text file still in its place shows the text directory is there.
    if (!CheckTextFile(open) && !platform::IsDirectory(TextDirPath(area)))
      platform::ThrowFatal("Path not found", TextDirPath(area));
    records = RecordCount(open.controlLength);
    if (records == 0) platform::ThrowFatal("Bad record number", controlPath);
    if (!open.lastNumberKnown) {
      std::string last(kHeaderRecordSize, '\0');
      platform::ReadAt(open.control, (records - 1) * kHeaderRecordSize, last.data(), last.size());
      open.lastNumber = DecodeHeaderRecord(last).number;
      open.lastNumberKnown = true;
    }
    number = open.lastNumber + 1;
    if (number < 1 || number > kLargestMessageNumber) platform::ThrowFatal("Overflow", controlPath);
  } catch (...) {
    // Nothing was written; the lock goes at once.
    ReleaseArea(open);
    throw;
  }

  platform::DateTime now = platform::Now();
  HeaderRecord record;
  record.number = number;
  record.sender = sender;
  record.recipient = recipient;
  record.subject = subject;
  record.date = dateText;
  record.time = PostingTime(now.hour, now.minute);
  record.weekday = static_cast<unsigned char>(weekdayCode);
  if (!addressText.empty()) {
    record.netNumber = AddressNumber(addressText.substr(0, 3));
    record.nodeNumber = AddressNumber(
        addressText.substr(addressText.size() - std::min<std::size_t>(3, addressText.size())));
  }
  record.flag = static_cast<unsigned char>(flag);

  NewMessage message;
  message.number = number;
  message.textFileName = TextFileName(number);
  message.openingLine = OpeningLine(number);
  message.recordOffset = records * kHeaderRecordSize;
  message.area = &open;
  message.controlTail.length = open.controlLength;
  message.controlTail.offset = std::min(message.recordOffset, open.controlLength);
  if (message.controlTail.offset < open.controlLength)
    message.controlTail = SaveTail(open.control, message.recordOffset);
  // One write at the record's place; a failed one is undone as the message goes.
  platform::WriteAt(open.control, message.recordOffset, EncodeHeaderRecord(record));
  open.controlLength =
      std::max(open.controlLength, message.recordOffset + std::int64_t{kHeaderRecordSize});
  open.lastNumber = number;
  messageNumber = static_cast<float>(number);
  return message;
}

void WriteGreetingMessage(const std::string& area, NewMessage& message,
                          const std::string& versionText, const std::string& todayLong,
                          const std::string& boardName) {
  std::string text;
  try {
    text = GreetingText(message.openingLine, todayLong, boardName, versionText);
  } catch (...) {
    RollBackHeaderQuietly(message);
    throw;
  }
  PostText(area, message, text);
}

void WriteListingMessage(const std::string& area, NewMessage& message,
                         const std::string& versionText,
                         const std::vector<std::string>& tableLines) {
  std::string text;
  try {
    text = ListingText(message.openingLine, tableLines, versionText);
  } catch (...) {
    RollBackHeaderQuietly(message);
    throw;
  }
  PostText(area, message, text);
}

}  // namespace candela
