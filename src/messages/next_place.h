// Where the next message of a locked area goes: its number, the place of its
// header record and of its text, and what each of them will write over; the
// undo record that says so, and putting the area back after a failed post.
#pragma once

#include <cstdint>
#include <string>

#include "messages/file_tail.h"
#include "messages/open_areas.h"
#include "messages/undo_record.h"

namespace candela {

struct NextMessage {
  int number = 0;
  std::int64_t recordOffset = 0;  // where its header record goes
};

// Under the area's lock: the number the next message takes, one more than
// the last record's. Throws platform::FatalError, and lets the lock go, when
// the text directory is missing, the control file has no record, or the
// number would not fit.
NextMessage NextMessageIn(OpenArea& open, const std::string& area);

// The header record of a new message, with the clock's time.
std::string NewHeaderRecord(int number, const std::string& recipient, const std::string& sender,
                            const std::string& subject, const std::string& dateText,
                            const std::string& addressText, char weekdayCode, char flag);

// The control file's bytes from offset to its end, which the lock keeps known.
FileTail ControlTail(const OpenArea& open, std::int64_t offset);
// The text file's bytes from the place the next text goes: over the first 1Ah
// within its last 128 bytes (an end-of-file mark), else at the end.
FileTail TextTail(const OpenArea& open);

// Where the next text goes after one that ends the file at end, told from
// the text itself; false when it is too short to tell.
bool NextAppendPlace(const std::string& text, std::int64_t end, std::int64_t& offset);

// What a post writes over: its header records from recordOffset in the
// control file, and its texts in the text file of its first number.
struct PostPlaces {
  std::int64_t recordOffset = 0;
  FileTail controlTail;
  std::string textPath;
  bool textOpen = false;     // the text file is open as the area's current one
  bool textCreated = false;  // the post made it
  FileTail textTail;         // its offset is where the text goes
};

// Under the lock, before anything is written: the control file's tail, then
// the text file of next's number (made when missing) and its tail. A failure
// takes out a text file it made and closes the area's files, which lets the
// lock go, and goes on.
PostPlaces FindPostPlaces(OpenArea& open, const std::string& area, const NextMessage& next);

// The undo record of count messages from number whose header records,
// one after another, are headers.
UndoRecord UndoRecordOf(const std::string& area, int number, int count, const PostPlaces& places,
                        const std::string& headers);

// After a failed post whose header records would end the control file at
// controlEnd and its texts the text file at textEnd (written: their writes
// had begun): both files as they were, a text file the post made taken out
// again, and the journal's record cleared. The area's files are then closed,
// which lets the lock go, also when putting back fails; that failure goes on
// (the record then stays for the next run).
void PutPostBack(OpenArea& open, const PostPlaces& places, bool written, std::int64_t controlEnd,
                 std::int64_t textEnd);

}  // namespace candela
