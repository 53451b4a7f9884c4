#include "messages/writers.h"

#include <algorithm>
#include <cmath>

#include "messages/base.h"
#include "messages/post_journal.h"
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

// Puts the text file and the control file back as they were and releases
// the lock; the files are closed even when putting them back fails. Once
// they are back, the journal's record goes too; if they are not, it stays
// for the next run.
void RollBack(NewMessage& message) {
  if (message.controlFile.fd < 0) return;
  platform::File control = std::move(message.controlFile);
  platform::File text = std::move(message.textFile);
  if (text.fd >= 0) {
    // Before the header nothing was written: no byte is written back either.
    bool restored = !message.written || RestoreTail(text, message.textTail, message.textEnd);
    // A text file this post created goes again.
    if (message.textCreated && restored && platform::FileLength(text) == 0) {
      platform::CloseFile(text);
      platform::DeleteFile(message.textPath);
    }
  }
  if (message.written)
    RestoreTail(control, message.controlTail, message.recordOffset + kHeaderRecordSize);
  JournalPostDone();
}

void RollBackQuietly(NewMessage& message) noexcept {
  try {
    RollBack(message);
  } catch (...) {
  }
}

// Appends a message's whole text with one write, then lets the files go. If
// anything fails, the text file and the header are put back before the first
// error goes on; an error of that roll-back is not reported.
void PostText(NewMessage& message, const std::string& text) {
  try {
    const std::int64_t start = message.textTail.offset;
    message.textEnd = start + static_cast<std::int64_t>(text.size());
    platform::WriteAt(message.textFile, start, text);
    // Nothing follows the message's last line.
    if (message.textTail.length > message.textEnd)
      platform::Truncate(message.textFile, message.textEnd);
    JournalPostDone();
  } catch (...) {
    RollBackQuietly(message);
    throw;
  }
  platform::File textFile = std::move(message.textFile);
  platform::File control = std::move(message.controlFile);
  platform::CloseFile(textFile);
  platform::CloseFile(control);
}

}  // namespace

NewMessage& NewMessage::operator=(NewMessage&& other) noexcept {
  if (this != &other) {
    RollBackQuietly(*this);
    textFileName = std::move(other.textFileName);
    openingLine = std::move(other.openingLine);
    number = other.number;
    controlFile = std::move(other.controlFile);
    recordOffset = other.recordOffset;
    controlTail = std::move(other.controlTail);
    textFile = std::move(other.textFile);
    textPath = std::move(other.textPath);
    textCreated = other.textCreated;
    textTail = std::move(other.textTail);
    textEnd = other.textEnd;
    written = other.written;
  }
  return *this;
}

NewMessage::~NewMessage() {
  RollBackQuietly(*this);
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
  // The text file too, before anything is written: the journal's record says
  // what the text will write over. From here on a failure puts both back.
  message.textPath = TextFilePath(area, message.textFileName);
  message.textFile =
      platform::OpenFile(message.textPath, platform::OpenMode::kAppendCreate, &message.textCreated);
  message.textTail = SaveTail(message.textFile, TextAppendOffset(message.textFile));
  message.textEnd = message.textTail.length;
  const std::string header = EncodeHeaderRecord(record);

  UndoRecord undo;
  undo.area = area;
  undo.number = number;
  undo.controlLength = message.controlTail.length;
  undo.recordOffset = message.recordOffset;
  undo.controlTail = message.controlTail.bytes;
  undo.header = header;
  undo.textFileExisted = !message.textCreated;
  undo.textLength = message.textTail.length;
  undo.textStart = message.textTail.offset;
  undo.textTail = message.textTail.bytes;
  JournalBeforePost(undo);
  // One write at the record's place; a failed one is undone as the message goes.
  message.written = true;
  platform::WriteAt(message.controlFile, message.recordOffset, header);
  messageNumber = static_cast<float>(number);
  return message;
}

void WriteGreetingMessage(const std::string& /*area*/, NewMessage& message,
                          const std::string& versionText, const std::string& todayLong,
                          const std::string& boardName) {
  std::string text;
  try {
    text = GreetingText(message.openingLine, todayLong, boardName, versionText);
  } catch (...) {
    RollBackQuietly(message);
    throw;
  }
  PostText(message, text);
}

void WriteListingMessage(const std::string& /*area*/, NewMessage& message,
                         const std::string& versionText,
                         const std::vector<std::string>& tableLines) {
  std::string text;
  try {
    text = ListingText(message.openingLine, tableLines, versionText);
  } catch (...) {
    RollBackQuietly(message);
    throw;
  }
  PostText(message, text);
}

}  // namespace candela
