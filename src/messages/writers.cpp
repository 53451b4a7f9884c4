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

// Takes a header back out of its control file and releases the lock. The
// file is closed even when putting it back fails.
void RollBackHeader(NewMessage& message) {
  if (message.controlFile.fd < 0) return;
  platform::File control = std::move(message.controlFile);
  RestoreTail(control, message.controlTail, message.recordOffset + kHeaderRecordSize);
}

void RollBackHeaderQuietly(NewMessage& message) noexcept {
  try {
    RollBackHeader(message);
  } catch (...) {
  }
}

// Releases the control file of a message whose text is written.
void CommitHeader(NewMessage& message) {
  platform::File control = std::move(message.controlFile);
  platform::CloseFile(control);
}

// Appends a message's whole text with one write, then lets the control file
// go. If anything fails, the text file and the header are put back before
// the first error goes on; an error of that roll-back is not reported.
void PostText(const std::string& area, NewMessage& message, const std::string& text) {
  const std::string path = TextFilePath(area, message.textFileName);
  bool created = false;
  platform::File file;
  bool opened = false;
  bool saved = false;
  FileTail tail;
  std::int64_t start = 0;
  try {
    file = platform::OpenFile(path, platform::OpenMode::kAppendCreate, &created);
    opened = true;
    start = TextAppendOffset(file);
    tail = SaveTail(file, start);
    saved = true;
    platform::WriteAt(file, start, text);
    // Nothing follows the message's last line.
    std::int64_t end = start + static_cast<std::int64_t>(text.size());
    if (tail.length > end) platform::Truncate(file, end);
    platform::CloseFile(file);
  } catch (...) {
    try {
      if (opened) {
        if (file.fd < 0) file = platform::OpenFile(path, platform::OpenMode::kReadWrite);
        bool restored =
            !saved || RestoreTail(file, tail, start + static_cast<std::int64_t>(text.size()));
        // A text file this post created goes again.
        if (created && restored && platform::FileLength(file) == 0) {
          platform::CloseFile(file);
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

NewMessage& NewMessage::operator=(NewMessage&& other) noexcept {
  if (this != &other) {
    RollBackHeaderQuietly(*this);
    textFileName = std::move(other.textFileName);
    openingLine = std::move(other.openingLine);
    number = other.number;
    controlFile = std::move(other.controlFile);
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
  // Read and write, never created: a missing control file is not a new message base.
  platform::File control = platform::OpenFile(controlPath, platform::OpenMode::kReadWrite);
  // Held until the text is written, so that no other poster takes the same number.
  platform::LockFile(control);
  if (!platform::IsDirectory(TextDirPath(area)))
    platform::ThrowFatal("Path not found", TextDirPath(area));

  std::int64_t records = RecordCount(platform::FileLength(control));
  if (records == 0) platform::ThrowFatal("Bad record number", controlPath);
  std::string last(kHeaderRecordSize, '\0');
  platform::ReadAt(control, (records - 1) * kHeaderRecordSize, last.data(), last.size());
  int number = DecodeHeaderRecord(last).number + 1;
  if (number < 1 || number > kLargestMessageNumber) platform::ThrowFatal("Overflow", controlPath);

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
  message.controlTail = SaveTail(control, message.recordOffset);
  message.controlFile = std::move(control);
  // One write at the record's place; a failed one is undone as the message goes.
  platform::WriteAt(message.controlFile, message.recordOffset, EncodeHeaderRecord(record));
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
