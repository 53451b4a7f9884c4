#include "messages/post_journal.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "files/dos_path.h"
#include "files/file.h"
#include "messages/base.h"
#include "messages/repair.h"

namespace candela {

namespace {

// A journal file longer than this holds no record of ours.
constexpr std::int64_t kLargestJournal = 1 << 20;

struct Journal {
  bool started = false;
  std::string path;      // the journal file, a DOS path
  files::File file;      // open once a record was found or written
  bool pending = false;  // a record is written and not yet cleared
  // Where the pending record's check value stands, and the bytes that spoil it.
  std::int64_t checkAt = 0;
  std::string spoiltCheck;
  // The message files written, in the order first written.
  std::vector<std::string> written;
  std::unordered_set<std::string> known;
  // The area whose control file was remembered last, and the bytes of the
  // last record written: the room of both kept from one post to the next.
  std::string lastArea;
  std::string bytes;
};

Journal& TheJournal() {
  static Journal journal;
  return journal;
}

// Opens an existing file for reading and writing; false when there is none.
bool OpenIfThere(const std::string& path, files::File& file) {
  return files::OpenFileIfThere(path, files::OpenMode::kReadWrite, file);
}

void Remember(Journal& journal, const std::string& path) {
  if (journal.known.insert(path).second) journal.written.push_back(path);
}

}  // namespace

std::optional<UndoRecord> FindUnfinishedPost(const std::string& programDir) {
  files::File file;
  // Opened as a run opens it: never through a link.
  if (!files::OpenFileIfThere(programDir + "\\" + kUndoFileName, files::OpenMode::kReadOwn, file))
    return std::nullopt;
  const std::int64_t length = file.lengthAtOpen;
  if (length <= 0 || length > kLargestJournal) return std::nullopt;
  return DecodeUndoRecord(files::ReadBytesAt(file, 0, static_cast<std::size_t>(length)));
}

std::vector<UndoRecord> FindPostsKeptAside(const std::string& programDir) {
  std::vector<UndoRecord> records;
  files::File file;
  if (!files::OpenFileIfThere(programDir + "\\" + kUndoKeptFileName, files::OpenMode::kReadOwn,
                              file))
    return records;
  const std::int64_t length = std::min(file.lengthAtOpen, kLargestJournal);
  const std::string bytes = files::ReadBytesAt(file, 0, static_cast<std::size_t>(length));
  // One after another, each as long as its own bytes say.
  for (std::size_t at = 0; at < bytes.size();) {
    std::optional<UndoRecord> record = DecodeUndoRecord(bytes.substr(at));
    if (!record) break;
    at += EncodeUndoRecord(*record).size();
    records.push_back(std::move(*record));
  }
  return records;
}

namespace {

// Adds the record to the file the sysop finds it in, and makes it durable.
void KeepAside(const std::string& programDir, const UndoRecord& record) {
  files::File kept =
      files::OpenFile(programDir + "\\" + kUndoKeptFileName, files::OpenMode::kAppendCreate);
  files::WriteAt(kept, kept.lengthAtOpen, EncodeUndoRecord(record));
  files::SyncFile(kept);
  files::CloseFile(kept);
}

}  // namespace

std::string StartPostJournal(const std::string& programDir, const std::vector<std::string>& areas) {
  Journal& journal = TheJournal();
  journal = Journal{};
  journal.started = true;
  journal.path = programDir + "\\" + kUndoFileName;
  if (!OpenIfThere(journal.path, journal.file)) return "";
  std::string said;
  const std::int64_t length = journal.file.lengthAtOpen;
  if (length > 0 && length <= kLargestJournal) {
    std::optional<UndoRecord> record =
        DecodeUndoRecord(files::ReadBytesAt(journal.file, 0, static_cast<std::size_t>(length)));
    if (record) {
      RepairPlan plan;
      said = Repair(*record, areas, plan);
      if (KeptAside(plan)) {
        KeepAside(programDir, *record);
        said += "; its undo record is kept as " +
                files::ShownPath(programDir + "\\" + kUndoKeptFileName);
      }
    }
  }
  // Whatever else it held (a record cut short: its post never began) is done with.
  files::Truncate(journal.file, 0);
  return said;
}

void JournalBeforePost(const UndoRecord& record) {
  if (!TheJournal().started) return;
  JournalBeforePost(record, TextFilePath(record.area, TextFileName(record.number)));
}

void JournalBeforePost(const UndoRecord& record, const std::string& textPath) {
  Journal& journal = TheJournal();
  if (!journal.started) return;
  if (journal.file.fd < 0)
    journal.file = files::OpenFile(journal.path, files::OpenMode::kAppendCreate);
  std::string& bytes = journal.bytes;
  EncodeUndoRecord(record, bytes);
  files::WriteAt(journal.file, 0, bytes);
  journal.checkAt = static_cast<std::int64_t>(bytes.size() - kUndoCheckSize);
  journal.spoiltCheck.assign(bytes, bytes.size() - kUndoCheckSize);
  for (char& c : journal.spoiltCheck) c = static_cast<char>(~c);
  journal.pending = true;
  // Posts one after another go to one area: its control file is known.
  if (journal.written.empty() || record.area != journal.lastArea) {
    Remember(journal, ControlFilePath(record.area));
    journal.lastArea = record.area;
  }
  Remember(journal, textPath);
}

void JournalPostDone() {
  Journal& journal = TheJournal();
  if (!journal.pending) return;
  // Spoiling the record's check value clears it, for far less than giving
  // the file's blocks back after every post. The check, not the first
  // bytes: the next record's first bytes are the same, and a kill half-way
  // through writing them must not bring this finished post's record back.
  files::WriteAt(journal.file, journal.checkAt, journal.spoiltCheck);
  journal.pending = false;
}

void FinishPostJournal() {
  Journal& journal = TheJournal();
  if (!journal.started) return;
  // One sync of each file system that holds a message file written: a
  // hundred text files cost no more than one.
  std::vector<std::string> dirs;
  for (const std::string& path : journal.written) {
    const std::string dir = path.substr(0, path.find_last_of('\\'));
    if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
  }
  // The journal file goes first: it holds no pending record, and a file
  // removed before the sync costs the sync nothing.
  journal.written.clear();
  ClosePostJournal();
  files::SyncFileSystemsOf(dirs);
}

void ClosePostJournal() noexcept {
  Journal& journal = TheJournal();
  try {
    if (journal.file.fd >= 0) {
      files::File file = std::move(journal.file);
      if (!journal.pending) files::DeleteFile(journal.path);
    }
  } catch (...) {
    // The error being reported matters more than an empty journal file left behind.
  }
  journal.started = false;
  journal.pending = false;
}

}  // namespace candela
