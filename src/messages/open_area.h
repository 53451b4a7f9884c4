// The message areas a run posts into, each kept open from one post to the
// next, so that a post costs a handful of system calls.
//
// An area's control file and its current text file are opened once, with
// one descriptor each for the whole run however the area's directory is
// spelt: a record lock belongs to the process, and closing any second
// descriptor of the file would let it go. The control file's lock is taken
// for a post; posts that follow one another with no pause between them may
// keep it for at most about 50 ms, and then what those posts wrote is known
// without reading it again. Under each fresh lock the files are checked to be
// the ones their paths name, and their lengths are read again (another poster
// may have added). What is known under the lock is the area's own: posting
// asks it where the next message goes and tells it what was written there.
//
// Read only (a dry run or the configuration check), an area takes no lock,
// makes no file and writes nothing: it only numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "messages/undo_record.h"
#include "text/today.h"

namespace candela {

struct AreaState;  // what is known of an area: private to open_area.cpp

struct OpenArea {
  std::string dir;  // the area's directory, as first asked for
  std::unique_ptr<AreaState> state;
  OpenArea();
  ~OpenArea();
  OpenArea(OpenArea&&) noexcept;
  OpenArea& operator=(OpenArea&&) noexcept;
};

// The areas of a run. Their end lets every lock go and closes every file.
struct OpenAreas {
  bool readOnly = false;
  std::vector<std::unique_ptr<OpenArea>> areas;
  OpenAreas() = default;
  explicit OpenAreas(bool readOnlyAreas) : readOnly(readOnlyAreas) {}
  OpenAreas(const OpenAreas&) = delete;
  OpenAreas& operator=(const OpenAreas&) = delete;
  ~OpenAreas();
};

// The area of a directory; the first ask opens its control file (read and
// write, never created, never through a link: "File not found" when it is
// missing). Another spelling of an open area's directory is that area.
OpenArea& AreaOf(OpenAreas& areas, const std::string& dir);

// Where the next post of an area goes, found under its lock: its first
// number, the place of its header records and of its texts, and what each of
// them writes over (kept so that the post can be undone).
struct PostPlace {
  int number = 0;
  std::int64_t controlLength = 0;
  std::int64_t recordOffset = 0;
  std::string controlTail;  // the bytes from recordOffset to the control file's end
  std::string textPath;     // the text file of number, open as the area's current one
  bool textMade = false;    // made for this post
  std::int64_t textLength = 0;
  std::int64_t textStart = 0;  // where the text goes
  std::string textTail;        // the bytes from textStart to the text file's end
};

// Takes the area's lock (a lock kept from the post before is used as it is)
// and finds where the next post goes, its text file opened (made when
// missing, with the text directory's owner and group and the control file's
// permission bits, so that the host can go on with it). Throws
// files::FatalError, having let the lock go with nothing written, when the
// text directory is missing, the control file has no record or none that
// numbers, or the number would not fit.
PostPlace NextPlace(OpenArea& area);

// The number the next post to a read-only area would take, found as
// NextPlace finds it and with its errors; Counted then numbers on.
int NextNumber(OpenArea& area);
void Counted(OpenArea& area, int lastNumber);

// Writes a post's header records and texts at its place; nothing follows the
// texts. Throws on a failed write.
void WriteAtPlace(OpenArea& area, const PostPlace& place, const std::string& headers,
                  const std::string& texts);
// After the writes: the area knows what is there now. The lock is kept for
// a post that may follow (keep), else let go.
void PostWritten(OpenArea& area, const PostPlace& place, int lastNumber, const std::string& headers,
                 const std::string& texts, bool keep);

// After a failed post whose writes had begun (written) or not: both files as
// they were, a text file the post made taken out again. The area's files are
// then closed, which lets the lock go, also when putting back fails; that
// failure goes on.
void PutBack(OpenArea& area, const PostPlace& place, bool written, const std::string& headers,
             const std::string& texts);

// Whether the area's lock was taken about 50 ms ago or more: too long ago to
// keep it for another post.
bool LockIsOld(const OpenArea& area);
// Lets the area's lock go.
void ReleaseLock(OpenArea& area) noexcept;

// The messages standing in the area that were posted on one of days, read
// back once from the end of the control file, as far as a header dated more
// than 62 days before the earliest of them: a control file of 100,000
// headers costs no more than one of 100. A message is known by HeaderKey:
// the bytes of its sender, recipient, subject and date.
void ReadBackDays(OpenArea& area, const std::vector<Today>& days);
// The number of a message standing with this key and not taken before,
// which it takes (two users of one name count as many times as such headers
// stand); 0 when there is none.
int TakePostedBefore(OpenArea& area, const std::string& key);

// Read only: the area is numbered as a repair of this record will leave it,
// its headers from the record's place on taken as gone.
void SeeAsRepaired(OpenArea& area, const UndoRecord& record);

// The undo record of a post at its place: count messages from its number,
// whose header records, one after another, are headers.
UndoRecord UndoRecordOf(const OpenArea& area, const PostPlace& place, int count,
                        const std::string& headers);
// The same, put in undo (the room of its texts kept).
void UndoRecordOf(const OpenArea& area, const PostPlace& place, int count,
                  const std::string& headers, UndoRecord& undo);

}  // namespace candela
