// The undo record of a post (or of a few posted together): what it is about
// to change in its message area,
// written to the program's directory before the post's first write and
// cleared once the post is whole, so that a run killed half-way through a post
// can be put right by the next one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace candela {

struct UndoRecord {
  std::string area;  // the area's directory, as configured
  int number = 0;    // the first new message's number: it names the text file
  // The messages posted together, numbers number on, all in that text file:
  // their header records follow one another from recordOffset, their texts
  // one another from textStart.
  int count = 1;
  // The control file before the post, and the header records written at
  // recordOffset, 128 bytes each.
  std::int64_t controlLength = 0;
  std::int64_t recordOffset = 0;
  std::string controlTail;  // the bytes from recordOffset to the old end
  std::string header;       // count records, one after another
  // The text file before the post; the text is written at textStart.
  bool textFileExisted = false;
  std::int64_t textLength = 0;
  std::int64_t textStart = 0;
  std::string textTail;  // the bytes from textStart to the old end
};

// A tail longer than this is never recorded: an append starts within the last
// record's length of the end.
inline constexpr std::size_t kLargestUndoTail = 128;

// A record ends with a check value of this many bytes over all before it.
inline constexpr std::size_t kUndoCheckSize = 8;

// The bytes of a record: a fixed part at fixed offsets (numbers least
// significant byte first), the three texts, and a check value over all of it.
std::string EncodeUndoRecord(const UndoRecord& record);
// The same, put in bytes (its room kept for the next record).
void EncodeUndoRecord(const UndoRecord& record, std::string& bytes);
// The record, or nothing when the bytes do not begin with a whole, valid
// record (an empty file, a record cleared by spoiling its check value, or one
// cut short while it was written: its post had not begun to write). Bytes
// after the record's end are not looked at.
std::optional<UndoRecord> DecodeUndoRecord(const std::string& bytes);

}  // namespace candela
