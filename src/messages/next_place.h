// Where the next message of a locked area goes: its number, the place of its
// header record and of its text, and what each of them will write over.
#pragma once

#include <cstdint>
#include <string>

#include "messages/file_tail.h"
#include "messages/open_areas.h"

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

}  // namespace candela
