#include "messages/open_area.h"

#include <algorithm>
#include <iterator>

#include "files/at_home.h"
#include "files/errors.h"
#include "files/file.h"
#include "messages/area_state.h"
#include "messages/base.h"
#include "platform/calendar.h"
#include "platform/time.h"

namespace candela {

namespace {

// How long a lock may be kept from one post to the next.
constexpr std::int64_t kKeepLockMs = 50;

}  // namespace

OpenArea::OpenArea() : state(std::make_unique<AreaState>()) {}
OpenArea::~OpenArea() = default;
OpenArea::OpenArea(OpenArea&&) noexcept = default;
OpenArea& OpenArea::operator=(OpenArea&&) noexcept = default;

namespace {

// What was known under the lock is known no longer.
void Forget(AreaState& s) {
  s.locked = false;
  s.textDirSeen = false;
  s.lastNumberKnown = false;
  s.textChecked = false;
  s.textPlaceKnown = false;
}

void CloseText(AreaState& s) noexcept {
  try {
    files::CloseFile(s.text);
  } catch (...) {
  }
  s.text = files::File();
  s.textFileNumber = 0;
  s.textChecked = false;
  s.textPlaceKnown = false;
}

// After a failed post: the files are closed, which lets the lock go; the
// next post opens them again.
void CloseAll(AreaState& s) noexcept {
  CloseText(s);
  try {
    files::CloseFile(s.control);
  } catch (...) {
  }
  s.control = files::File();
  Forget(s);
}

void Unlock(AreaState& s) noexcept {
  if (!s.locked) return;
  try {
    files::UnlockFile(s.control);
    Forget(s);
  } catch (...) {
    CloseAll(s);
  }
}

files::OpenMode ControlMode(bool readOnly) {
  // Never created: a missing control file is not a new message base.
  return readOnly ? files::OpenMode::kReadOwn : files::OpenMode::kReadWrite;
}

// The control file locked and checked to be the area's: one that was
// replaced or removed meanwhile is opened again by its path; its length is
// read again.
void Lock(AreaState& s) {
  if (s.locked) return;
  // A file replaced again and again goes on as the last one opened.
  for (int tries = 0;; ++tries) {
    if (s.control.fd < 0) s.control = files::OpenFile(s.controlPath, ControlMode(false));
    files::LockFile(s.control);
    s.locked = true;
    s.lockedAtMs = platform::MonotonicMs();
    bool same = false;
    try {
      same = files::StillNamedBy(s.control, s.control.hostPath, s.controlLength);
      if (!same && tries == 2) {
        s.controlLength = files::FileLength(s.control);
        same = true;
      }
    } catch (...) {
      Unlock(s);
      throw;
    }
    if (same) break;
    CloseAll(s);
  }
  s.lastNumberKnown = false;
  s.textChecked = false;
  s.textPlaceKnown = false;
}

// Under the lock: whether the open text file is still the one its path
// names, its length read; one that is not is closed.
bool CheckText(AreaState& s) {
  if (s.textFileNumber == 0) return false;
  if (s.textChecked) return true;
  if (!files::StillNamedBy(s.text, s.text.hostPath, s.textLength)) {
    CloseText(s);
    return false;
  }
  s.textChecked = true;
  return true;
}

// The last records of the control file as the number rule reads them (a
// repair will leave them so when the area is seen as repaired); bytes
// missing at the end of a record read as NUL.
std::string LastRecords(const AreaState& s) {
  if (!s.repairedView) {
    const std::int64_t records = RecordCount(s.controlLength);
    const std::int64_t count = std::min<std::int64_t>(records, kRecordsNumberedFrom);
    std::string last = files::ReadBytesAt(s.control, (records - count) * kHeaderRecordSize,
                                          static_cast<std::size_t>(count * kHeaderRecordSize));
    last.resize(static_cast<std::size_t>(count * kHeaderRecordSize), '\0');
    return last;
  }
  const std::int64_t records = RecordCount(s.viewLength);
  const std::int64_t from =
      (records - std::min<std::int64_t>(records, kRecordsNumberedFrom)) * kHeaderRecordSize;
  std::string last =
      files::ReadBytesAt(s.control, from, static_cast<std::size_t>(s.viewOffset - from));
  last.resize(static_cast<std::size_t>(s.viewOffset - from), '\0');
  last += s.viewTail;
  last.resize(static_cast<std::size_t>(records * kHeaderRecordSize - from), '\0');
  return last;
}

// The number the next message takes, and its text directory checked.
int Number(OpenArea& area) {
  AreaState& s = *area.state;
  // A text file still in its place shows that the text directory is there.
  if (!s.textDirSeen && !CheckText(s)) {
    if (!files::IsDirectory(TextDirPath(area.dir)))
      files::ThrowFatal("Path not found", TextDirPath(area.dir));
    s.textDirSeen = !s.locked;
  }
  if (!s.lastNumberKnown) {
    const int after = NumberAfter(LastRecords(s));
    if (after == 0) files::ThrowFatal("Bad record number", s.controlPath);
    s.lastNumber = after - 1;
    s.lastNumberKnown = true;
  }
  const int number = s.lastNumber + 1;
  if (number > kLargestMessageNumber) files::ThrowFatal("Overflow", s.controlPath);
  return number;
}

// The bytes from offset to the end of a file of this length.
std::string TailFrom(const files::File& file, std::int64_t offset, std::int64_t length) {
  if (offset >= length) return "";
  return files::ReadBytesAt(file, offset, static_cast<std::size_t>(length - offset));
}

// Where the next text goes in the current text file, and what it writes over.
void TextPlace(AreaState& s, PostPlace& place) {
  place.textLength = s.textLength;
  if (s.textPlaceKnown) {
    place.textStart = std::min(s.textAppendOffset, s.textLength);
  } else {
    const std::int64_t from = std::max<std::int64_t>(0, s.textLength - kHeaderRecordSize);
    const std::string last = TailFrom(s.text, from, s.textLength);
    place.textLength = from + std::ssize(last);
    place.textStart = AppendOffset(last, place.textLength);
  }
  place.textTail = TailFrom(s.text, place.textStart, place.textLength);
}

// A text file the post made, still empty, goes again.
void TakeOutMadeText(AreaState& s, const PostPlace& place) {
  if (place.textMade && s.text.fd >= 0 && files::FileLength(s.text) == 0) {
    CloseText(s);
    files::DeleteFile(place.textPath);
  }
}

// Puts the length and the bytes back. A file now longer than both its old
// length and limit (the end of the post's own write) has been appended to by
// another writer: it is left alone, so that their data is never cut off.
// Returns whether the file was put back.
bool Restore(const files::File& file, std::int64_t length, std::int64_t offset,
             const std::string& tail, std::int64_t limit) {
  const std::int64_t now = files::FileLength(file);
  if (now > std::max(length, limit)) return false;
  if (now != length) files::Truncate(file, length);
  if (!tail.empty()) files::WriteAt(file, offset, tail);
  return true;
}

}  // namespace

OpenAreas::~OpenAreas() {
  for (const std::unique_ptr<OpenArea>& area : areas) CloseAll(*area->state);
}

OpenArea& AreaOf(OpenAreas& areas, const std::string& dir) {
  for (const std::unique_ptr<OpenArea>& known : areas.areas) {
    if (known->dir == dir) return *known;
  }
  // No lock of this process may be held meanwhile: if the file is one
  // already open under another spelling, the new descriptor is closed again,
  // and that would let such a lock go.
  for (const std::unique_ptr<OpenArea>& known : areas.areas) Unlock(*known->state);
  const std::string controlPath = ControlFilePath(dir);
  files::File control = files::OpenFile(controlPath, ControlMode(areas.readOnly));
  for (const std::unique_ptr<OpenArea>& known : areas.areas) {
    if (known->state->control.fd >= 0 && files::SameFile(known->state->control, control)) {
      files::CloseFile(control);
      return *known;
    }
  }
  auto area = std::make_unique<OpenArea>();
  area->dir = dir;
  AreaState& s = *area->state;
  s.controlPath = controlPath;
  s.controlLength = control.lengthAtOpen;
  s.control = std::move(control);
  areas.areas.push_back(std::move(area));
  return *areas.areas.back();
}

PostPlace NextPlace(OpenArea& area) {
  AreaState& s = *area.state;
  Lock(s);
  PostPlace place;
  try {
    place.number = Number(area);
    const std::int64_t records = RecordCount(s.controlLength);
    place.controlLength = s.controlLength;
    place.recordOffset = records * kHeaderRecordSize;
    place.controlTail = TailFrom(s.control, place.recordOffset, s.controlLength);
  } catch (...) {
    // Nothing was written; the lock goes at once.
    Unlock(s);
    throw;
  }
  bool textOpen = false;
  try {
    place.textPath = TextFilePath(area.dir, TextFileName(place.number));
    const int fileNumber = TextFileNumber(place.number);
    if (s.textFileNumber != fileNumber || !CheckText(s)) {
      CloseText(s);
      s.text = files::OpenFile(place.textPath, files::OpenMode::kAppendCreate, &place.textMade);
      textOpen = true;
      s.textFileNumber = fileNumber;
      s.textLength = s.text.lengthAtOpen;
      s.textChecked = true;
      // A text file the run begins is the host's to go on with: the owner of
      // the text directory, the bits of the control file.
      if (place.textMade) {
        if (!s.textHome) s.textHome = files::HomeBeside(s.text, s.control);
        files::MakeAtHome(s.text, *s.textHome);
      }
    }
    TextPlace(s, place);
  } catch (...) {
    try {
      if (textOpen) TakeOutMadeText(s, place);
    } catch (...) {
    }
    CloseAll(s);
    throw;
  }
  return place;
}

int NextNumber(OpenArea& area) {
  return Number(area);
}

void Counted(OpenArea& area, int lastNumber) {
  area.state->lastNumber = lastNumber;
}

void WriteAtPlace(OpenArea& area, const PostPlace& place, const std::string& headers,
                  const std::string& texts) {
  AreaState& s = *area.state;
  files::WriteAt(s.control, place.recordOffset, headers);
  const std::int64_t textEnd = place.textStart + std::ssize(texts);
  files::WriteAt(s.text, place.textStart, texts);
  // Nothing follows the last message's last line.
  if (place.textLength > textEnd) files::Truncate(s.text, textEnd);
}

void PostWritten(OpenArea& area, const PostPlace& place, int lastNumber, const std::string& headers,
                 const std::string& texts, bool keep) {
  AreaState& s = *area.state;
  s.controlLength = std::max(s.controlLength, place.recordOffset + std::ssize(headers));
  s.lastNumber = lastNumber;
  s.lastNumberKnown = true;
  s.textLength = place.textStart + std::ssize(texts);
  // Where the next text goes, told from the texts themselves when they are
  // long enough to hold the file's last 128 bytes.
  s.textPlaceKnown = texts.size() >= static_cast<std::size_t>(kHeaderRecordSize);
  if (s.textPlaceKnown) s.textAppendOffset = AppendOffset(texts, s.textLength);
  if (!keep || LockIsOld(area)) Unlock(s);
}

void PutBack(OpenArea& area, const PostPlace& place, bool written, const std::string& headers,
             const std::string& texts) {
  AreaState& s = *area.state;
  try {
    if (s.text.fd >= 0 && s.textFileNumber == TextFileNumber(place.number)) {
      // Before the header nothing was written: no byte is written back either.
      if (!written || Restore(s.text, place.textLength, place.textStart, place.textTail,
                              place.textStart + std::ssize(texts)))
        TakeOutMadeText(s, place);
    }
    if (written)
      Restore(s.control, place.controlLength, place.recordOffset, place.controlTail,
              place.recordOffset + std::ssize(headers));
  } catch (...) {
    CloseAll(s);
    throw;
  }
  CloseAll(s);
}

bool LockIsOld(const OpenArea& area) {
  return platform::MonotonicMs() - area.state->lockedAtMs >= kKeepLockMs;
}

void ReleaseLock(OpenArea& area) noexcept {
  Unlock(*area.state);
}

void SeeAsRepaired(OpenArea& area, const UndoRecord& record) {
  AreaState& s = *area.state;
  s.repairedView = true;
  s.viewLength = record.controlLength;
  s.viewOffset = record.recordOffset;
  s.viewTail = record.controlTail;
  s.lastNumberKnown = false;
}

UndoRecord UndoRecordOf(const OpenArea& area, const PostPlace& place, int count,
                        const std::string& headers) {
  UndoRecord undo;
  UndoRecordOf(area, place, count, headers, undo);
  return undo;
}

void UndoRecordOf(const OpenArea& area, const PostPlace& place, int count,
                  const std::string& headers, UndoRecord& undo) {
  undo.area = area.dir;
  undo.number = place.number;
  undo.count = count;
  undo.controlLength = place.controlLength;
  undo.recordOffset = place.recordOffset;
  undo.controlTail = place.controlTail;
  undo.header = headers;
  undo.textFileExisted = !place.textMade;
  undo.textLength = place.textLength;
  undo.textStart = place.textStart;
  undo.textTail = place.textTail;
}

}  // namespace candela
