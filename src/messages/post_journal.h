// The run's journal of posts: the undo record of the post under way, kept in
// the program's directory as candela.undo, and the message files the run has
// written, made durable once at the end.
//
// A post writes its undo record before its first write and clears it when it
// is whole (or rolled back). A run killed in between leaves the record; the
// next run finds it at start-up and puts the area back, when nobody has
// posted there since. While no journal is started (tests of a single post),
// posts go without a record.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "messages/undo_record.h"

namespace candela {

// The journal file's name in the program's directory, and the file where a
// record that could not be put back is kept for the sysop.
inline const std::string kUndoFileName = "candela.undo";
inline const std::string kUndoKeptFileName = "candela.undo.left";

// Starts the run's journal in programDir. A record left by an earlier run is
// put right first, in one of the areas (the message areas the configuration
// names); one that cannot be is added to candela.undo.left. Returns the line
// that says what was done, or "" when there was no record. Throws
// files::FatalError when a file cannot be read or the area cannot be put
// back (the record then stays for a later run).
std::string StartPostJournal(const std::string& programDir, const std::vector<std::string>& areas);

// The post a killed run left unfinished in programDir's journal, read only
// and without repairing it; nothing when there is no journal or it holds no
// whole record (a run killed between two posts leaves it empty).
std::optional<UndoRecord> FindUnfinishedPost(const std::string& programDir);
// The records kept in candela.undo.left, oldest first.
std::vector<UndoRecord> FindPostsKeptAside(const std::string& programDir);

// Before a post's first write: the record, and the two files it will change.
void JournalBeforePost(const UndoRecord& record);
// The same, the path of the text file it changes known (TextFilePath of its
// area and text file).
void JournalBeforePost(const UndoRecord& record, const std::string& textPath);
// After the post is whole or rolled back.
void JournalPostDone();

// The end of a run: removes the journal file, then makes every message file
// the run wrote durable.
void FinishPostJournal();
// Any other way out: the journal file goes unless a post's record is still
// pending (its roll-back failed), so that the next run can put it right.
void ClosePostJournal() noexcept;

}  // namespace candela
