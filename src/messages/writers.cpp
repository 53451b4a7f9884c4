#include "messages/writers.h"

#include <algorithm>

#include "messages/base.h"
#include "messages/next_place.h"
#include "messages/post_journal.h"
#include "messages/texts.h"

namespace candela {

namespace {

// Puts the text file and the control file back as they were; the area's
// files are then closed, which lets the lock go, even when putting them back
// fails. Once they are back, the journal's record goes too; if they are not,
// it stays for the next run.
void RollBack(NewMessage& message) {
  if (message.area == nullptr) return;
  OpenArea& open = *message.area;
  message.area = nullptr;
  PutPostBack(open, message.places, message.written,
              message.places.recordOffset + kHeaderRecordSize, message.textEnd);
}

void RollBackQuietly(NewMessage& message) noexcept {
  try {
    RollBack(message);
  } catch (...) {
  }
}

// Appends a message's whole text with one write, then ends the post. If
// anything fails, the text file and the header are put back before the first
// error goes on; an error of that roll-back is not reported.
void PostText(NewMessage& message, const std::string& text) {
  OpenArea& open = *message.area;
  try {
    const std::int64_t start = message.places.textTail.offset;
    message.textEnd = start + static_cast<std::int64_t>(text.size());
    platform::WriteAt(open.text, start, text);
    // Nothing follows the message's last line.
    if (message.places.textTail.length > message.textEnd)
      platform::Truncate(open.text, message.textEnd);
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
      places(std::move(other.places)),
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
    places = std::move(other.places);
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
  // Read and write, never created: a missing control file is not a new
  // message base. Locked until the text is written, so that no other poster
  // takes the same number.
  OpenArea& open = LockArea(area);
  const NextMessage next = NextMessageIn(open, area);
  const std::string header = NewHeaderRecord(next.number, recipient, sender, subject, dateText,
                                             addressText, weekdayCode, flag);
  // The text file too, before anything is written: the journal's record says
  // what the text will write over. From here on a failure puts both back.
  PostPlaces places = FindPostPlaces(open, area, next);
  NewMessage message;
  message.number = next.number;
  message.textFileName = TextFileName(next.number);
  message.openingLine = OpeningLine(next.number);
  message.area = &open;
  message.places = std::move(places);
  message.textEnd = message.places.textTail.length;
  JournalBeforePost(UndoRecordOf(area, next.number, 1, message.places, header));
  // One write at the record's place; a failed one is undone as the message goes.
  message.written = true;
  platform::WriteAt(open.control, message.places.recordOffset, header);
  open.controlLength =
      std::max(open.controlLength, message.places.recordOffset + std::int64_t{kHeaderRecordSize});
  open.lastNumber = next.number;
  messageNumber = static_cast<float>(next.number);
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
