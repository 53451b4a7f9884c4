/*
 * Finds, under the area's lock, where the next message goes, and puts both files back when its
 * post fails. The number and record offset from NextMessageIn lead FindPostPlaces to the text file
 * and to the bytes either write would cover; UndoRecordOf copies these into the undo record, and
 * PutPostBack restores from them. The steps share the OpenArea, whose remembered lengths and last
 * number stand in for fresh reads of the files.
 */
#include "messages/next_place.h"

#include <algorithm>
#include <cmath>

#include "messages/base.h"
#include "messages/post_journal.h"
#include "platform/time.h"
#include "text/number.h"

namespace candela {

namespace {

// A number of the address text ("NNN/NNN") as the 16-bit field takes it.
int AddressNumber(const std::string& part) {
  double value = std::nearbyint(ReadNumber(part));
  // Tested before the cast, since converting a double that int can't hold is undefined; a number
  // outside the field's range becomes 0.
  if (value < -32768 || value > 32767) return 0;
  return static_cast<int>(value);
}

// What TextTail finds in a text file of this length, read from the file.
FileTail AppendPlace(const platform::File& file, std::int64_t length) {
  std::int64_t from = std::max<std::int64_t>(0, length - kHeaderRecordSize);
  std::string last(static_cast<std::size_t>(length - from), '\0');
  last.resize(platform::ReadAt(file, from, last.data(), last.size()));
  FileTail tail;
  // Length and offset are counted from the bytes really read, so they agree with the tail. For
  // 1000 bytes, from is 872, and an end mark at index 100 of last gives offset 972 and a 28-byte
  // tail.
  tail.length = from + std::ssize(last);
  tail.offset = AppendOffset(last, tail.length);
  tail.bytes = last.substr(static_cast<std::size_t>(tail.offset - from));
  return tail;
}

}  // namespace

NextMessage NextMessageIn(OpenArea& open, const std::string& area) {
  const std::string controlPath = ControlFilePath(area);
  NextMessage next;
  try {
    // A text file still in its place shows that the text directory is there.
    if (!CheckTextFile(open) && !platform::IsDirectory(TextDirPath(area)))
      platform::ThrowFatal("Path not found", TextDirPath(area));
    const std::int64_t records = RecordCount(open.controlLength);
    if (records == 0) platform::ThrowFatal("Bad record number", controlPath);
    if (!open.lastNumberKnown) {
      const int after = NumberAfter(ReadLastRecords(open.control, open.controlLength));
      if (after == 0) platform::ThrowFatal("Bad record number", controlPath);
      // NumberAfter gives the next number, but the field holds the last one used; the new message
      // is not counted here.
      open.lastNumber = after - 1;
      open.lastNumberKnown = true;
    }
    next.number = open.lastNumber + 1;
    if (next.number < 1 || next.number > kLargestMessageNumber)
      platform::ThrowFatal("Overflow", controlPath);
    // A whole number of records, so not always the file's end: 300 bytes count as 2 records and
    // give 256, over the last 44 bytes; 200 bytes also count as 2 and give 256, past the end.
    next.recordOffset = records * kHeaderRecordSize;
  } catch (...) {
    // Nothing was written; the lock goes at once.
    ReleaseArea(open);
    throw;
  }
  return next;
}

std::string NewHeaderRecord(int number, const std::string& recipient, const std::string& sender,
                            const std::string& subject, const std::string& dateText,
                            const std::string& addressText, char weekdayCode, char flag) {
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
    // Cut by position, not at the slash: "104/250" gives net 104 and node 250. The min below keeps
    // the start from wrapping round when the text has fewer than three characters.
    record.netNumber = AddressNumber(addressText.substr(0, 3));
    record.nodeNumber = AddressNumber(
        addressText.substr(addressText.size() - std::min<std::size_t>(3, addressText.size())));
  }
  record.flag = static_cast<unsigned char>(flag);
  return EncodeHeaderRecord(record);
}

FileTail ControlTail(const OpenArea& open, std::int64_t offset) {
  // A record placed at or past the end covers no bytes, so the tail is empty and just the length
  // is kept for the undo.
  if (offset < open.controlLength) return SaveTail(open.control, offset);
  FileTail tail;
  tail.length = tail.offset = open.controlLength;
  return tail;
}

FileTail TextTail(const OpenArea& open) {
  if (!open.textPlaceKnown) return AppendPlace(open.text, open.textLength);
  if (open.textAppendOffset < open.textLength) return SaveTail(open.text, open.textAppendOffset);
  FileTail tail;
  tail.length = tail.offset = open.textLength;
  return tail;
}

bool NextAppendPlace(const std::string& text, std::int64_t end, std::int64_t& offset) {
  if (text.size() < static_cast<std::size_t>(kHeaderRecordSize)) return false;
  offset = AppendOffset(text, end);
  return true;
}

namespace {

// A text file the post made, still empty, goes again.
void TakeOutMadeTextFile(OpenArea& open, const PostPlaces& places) {
  // The length is asked again because a file that has text in it by now must stay.
  if (places.textCreated && open.text.fd >= 0 && platform::FileLength(open.text) == 0) {
    CloseTextFile(open);
    platform::DeleteFile(places.textPath);
  }
}

}  // namespace

PostPlaces FindPostPlaces(OpenArea& open, const std::string& area, const NextMessage& next) {
  PostPlaces places;
  try {
    places.recordOffset = next.recordOffset;
    places.controlTail = ControlTail(open, next.recordOffset);
    places.textPath = TextFilePath(area, TextFileName(next.number));
    OpenTextFile(open, places.textPath, TextFileNumber(next.number), places.textCreated);
    places.textOpen = true;
    places.textTail = TextTail(open);
  } catch (...) {
    // A second failure in here is dropped, so that the area is still closed and the first error
    // goes on.
    try {
      if (places.textOpen) TakeOutMadeTextFile(open, places);
    } catch (...) {
    }
    CloseArea(open);
    throw;
  }
  return places;
}

UndoRecord UndoRecordOf(const std::string& area, int number, int count, const PostPlaces& places,
                        const std::string& headers) {
  UndoRecord undo;
  undo.area = area;
  undo.number = number;
  undo.count = count;
  undo.controlLength = places.controlTail.length;
  undo.recordOffset = places.recordOffset;
  undo.controlTail = places.controlTail.bytes;
  undo.header = headers;
  undo.textFileExisted = !places.textCreated;
  undo.textLength = places.textTail.length;
  undo.textStart = places.textTail.offset;
  undo.textTail = places.textTail.bytes;
  return undo;
}

void PutPostBack(OpenArea& open, const PostPlaces& places, bool written, std::int64_t controlEnd,
                 std::int64_t textEnd) {
  try {
    if (places.textOpen && open.text.fd >= 0) {
      // Before the header nothing was written: no byte is written back either.
      if (!written || RestoreTail(open.text, places.textTail, textEnd))
        TakeOutMadeTextFile(open, places);
    }
    if (written) RestoreTail(open.control, places.controlTail, controlEnd);
    // Comes last: a throw from either restore skips it, and the journal keeps its record.
    JournalPostDone();
  } catch (...) {
    CloseArea(open);
    throw;
  }
  CloseArea(open);
}

}  // namespace candela
