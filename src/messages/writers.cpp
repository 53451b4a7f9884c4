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

// Puts the text file and the control file back as they were; the area's
// files are then closed, which lets the lock go, even when putting them back
// fails. Once they are back, the journal's record goes too; if they are not,
// it stays for the next run.
void RollBack(NewMessage& message) {
  if (message.area == nullptr) return;
  OpenArea& open = *message.area;
  message.area = nullptr;
  try {
    if (message.textOpen && open.text.fd >= 0) {
      // Before the header nothing was written: no byte is written back either.
      bool restored = !message.written || RestoreTail(open.text, message.textTail, message.textEnd);
      // A text file this post created goes again.
      if (message.textCreated && restored && platform::FileLength(open.text) == 0) {
        CloseTextFile(open);
        platform::DeleteFile(message.textPath);
      }
    }
    if (message.written)
      RestoreTail(open.control, message.controlTail, message.recordOffset + kHeaderRecordSize);
    JournalPostDone();
  } catch (...) {
    CloseArea(open);
    throw;
  }
  CloseArea(open);
}

void RollBackQuietly(NewMessage& message) noexcept {
  try {
    RollBack(message);
  } catch (...) {
  }
}

// Where a text goes in a text file of this length: over the first 1Ah within
// its last 128 bytes (an end-of-file mark), else at the end; and what it
// writes over there.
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

// What AppendPlace will find after a text that ends the file at end, told
// from the text itself; false when the text is too short to tell.
bool NextAppendPlace(const std::string& text, std::int64_t end, std::int64_t& offset) {
  if (text.size() < static_cast<std::size_t>(kHeaderRecordSize)) return false;
  std::size_t mark = text.find('\x1A', text.size() - kHeaderRecordSize);
  offset = mark == std::string::npos
               ? end
               : end - static_cast<std::int64_t>(text.size()) + static_cast<std::int64_t>(mark);
  return true;
}

// A control file's bytes from offset to its end, which the lock keeps known.
FileTail ControlTail(const OpenArea& open, std::int64_t offset) {
  if (offset < open.controlLength) return SaveTail(open.control, offset);
  FileTail tail;
  tail.length = tail.offset = open.controlLength;
  return tail;
}

// The same for the text file at the place the next text goes.
FileTail TextTail(const OpenArea& open) {
  if (!open.textPlaceKnown) return AppendPlace(open.text, open.textLength);
  if (open.textAppendOffset < open.textLength) return SaveTail(open.text, open.textAppendOffset);
  FileTail tail;
  tail.length = tail.offset = open.textLength;
  return tail;
}

// Appends a message's whole text with one write, then ends the post. If
// anything fails, the text file and the header are put back before the first
// error goes on; an error of that roll-back is not reported.
void PostText(NewMessage& message, const std::string& text) {
  OpenArea& open = *message.area;
  try {
    const std::int64_t start = message.textTail.offset;
    message.textEnd = start + static_cast<std::int64_t>(text.size());
    platform::WriteAt(open.text, start, text);
    // Nothing follows the message's last line.
    if (message.textTail.length > message.textEnd) platform::Truncate(open.text, message.textEnd);
    JournalPostDone();
  } catch (...) {
    RollBackQuietly(message);
    throw;
  }
  open.textLength = message.textEnd;
  open.textPlaceKnown = NextAppendPlace(text, message.textEnd, open.textAppendOffset);
  message.area = nullptr;
  EndPost(open);
}

}  // namespace

NewMessage::NewMessage(NewMessage&& other) noexcept
    : textFileName(std::move(other.textFileName)),
      openingLine(std::move(other.openingLine)),
      number(other.number),
      area(other.area),
      recordOffset(other.recordOffset),
      controlTail(std::move(other.controlTail)),
      textOpen(other.textOpen),
      textPath(std::move(other.textPath)),
      textCreated(other.textCreated),
      textTail(std::move(other.textTail)),
      textEnd(other.textEnd),
      written(other.written) {
  other.area = nullptr;
}

NewMessage& NewMessage::operator=(NewMessage&& other) noexcept {
  if (this != &other) {
    RollBackQuietly(*this);
    textFileName = std::move(other.textFileName);
    openingLine = std::move(other.openingLine);
    number = other.number;
    area = other.area;
    other.area = nullptr;
    recordOffset = other.recordOffset;
    controlTail = std::move(other.controlTail);
    textOpen = other.textOpen;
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
  // Read and write, never created: a missing control file is not a new
  // message base. Locked until the text is written, so that no other poster
  // takes the same number.
  OpenArea& open = LockArea(area);
  std::int64_t records = 0;
  int number = 0;
  try {
    // A text file still in its place shows that the text directory is there.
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
  message.controlTail = ControlTail(open, message.recordOffset);
  // The text file too, before anything is written: the journal's record says
  // what the text will write over. From here on a failure puts both back.
  message.textPath = TextFilePath(area, message.textFileName);
  OpenTextFile(open, message.textPath, TextFileNumber(number), message.textCreated);
  message.textOpen = true;
  message.textTail = TextTail(open);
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
  platform::WriteAt(open.control, message.recordOffset, header);
  open.controlLength =
      std::max(open.controlLength, message.recordOffset + std::int64_t{kHeaderRecordSize});
  open.lastNumber = number;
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
