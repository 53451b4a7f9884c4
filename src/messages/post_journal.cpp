#include "messages/post_journal.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "messages/base.h"
#include "platform/files.h"

namespace candela {

namespace {

// A journal file longer than this holds no record of ours.
constexpr std::int64_t kLargestJournal = 1 << 20;

struct Journal {
  bool started = false;
  std::string path;      // the journal file, a DOS path
  platform::File file;   // open once a record was found or written
  bool pending = false;  // a record is written and not yet cleared
  // Where the pending record's check value stands, and the bytes that spoil it.
  std::int64_t checkAt = 0;
  std::string spoiltCheck;
  // The message files written, in the order first written.
  std::vector<std::string> written;
  std::unordered_set<std::string> known;
};

Journal& TheJournal() {
  static Journal journal;
  return journal;
}

// Opens an existing file for reading and writing; false when there is none.
bool OpenIfThere(const std::string& path, platform::File& file) {
  return platform::OpenFileIfThere(path, platform::OpenMode::kReadWrite, file);
}

void Remember(Journal& journal, const std::string& path) {
  if (journal.known.insert(path).second) journal.written.push_back(path);
}

}  // namespace

std::string RepairPost(const UndoRecord& record) {
  // Messages posted together were one post: they are put back together.
  const std::string numbers = record.count <= 1
                                  ? "message #" + std::to_string(record.number)
                                  : "messages #" + std::to_string(record.number) + " to #" +
                                        std::to_string(record.number + record.count - 1);
  const std::string where = platform::ShownPath(record.area) + " (" + numbers + ")";
  const std::string textPath = TextFilePath(record.area, TextFileName(record.number));
  platform::File control;
  if (!OpenIfThere(ControlFilePath(record.area), control))
    return "an unfinished post to " + where + " was left as it is: its control file is gone";
  // Another poster must not add to the area while it is put back.
  platform::LockFile(control);
  const std::int64_t length = platform::FileLength(control);
  const std::int64_t end = record.recordOffset + std::ssize(record.header);
  // What stands from the record's place to the end of the file.
  std::string standing;
  if (length > record.recordOffset && length <= end) {
    standing.resize(static_cast<std::size_t>(length - record.recordOffset));
    standing.resize(
        platform::ReadAt(control, record.recordOffset, standing.data(), standing.size()));
  }
  platform::File text;
  if (length == record.controlLength && standing == record.controlTail) {
    // No header was written, so no text either; a text file the post made
    // for it is still empty.
    if (!record.textFileExisted && OpenIfThere(textPath, text) && text.lengthAtOpen == 0) {
      platform::CloseFile(text);
      platform::DeleteFile(textPath);
    }
    return "an unfinished post to " + where + " had not begun: nothing to put back";
  }
  // The file ends with the post's header records, or the first of them (a
  // stop can cut one write of several at a page's end): nobody has posted
  // since.
  const bool ours = length >= record.controlLength && length > record.recordOffset &&
                    length <= end && std::ssize(standing) == length - record.recordOffset &&
                    record.header.compare(0, standing.size(), standing) == 0;
  if (!ours)
    return "an unfinished post to " + where + " was left as it is: the area has changed since";
  // So the text file holds at most the post's texts after its old end. The
  // text first: if this run is stopped too, the record still describes what
  // is left.
  if (OpenIfThere(textPath, text)) {
    if (!record.textFileExisted) {
      platform::CloseFile(text);
      platform::DeleteFile(textPath);
    } else if (text.lengthAtOpen >= record.textStart) {
      platform::Truncate(text, record.textLength);
      if (!record.textTail.empty()) platform::WriteAt(text, record.textStart, record.textTail);
      platform::SyncFile(text);
    }
  }
  platform::Truncate(control, record.controlLength);
  if (!record.controlTail.empty())
    platform::WriteAt(control, record.recordOffset, record.controlTail);
  platform::SyncFile(control);
  return "an unfinished post to " + where + " was taken out again";
}

std::optional<UndoRecord> FindUnfinishedPost(const std::string& programDir) {
  platform::File file;
  if (!platform::OpenFileIfThere(programDir + "\\" + kUndoFileName, platform::OpenMode::kRead,
                                 file))
    return std::nullopt;
  const std::int64_t length = file.lengthAtOpen;
  if (length <= 0 || length > kLargestJournal) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  bytes.resize(platform::ReadAt(file, 0, bytes.data(), bytes.size()));
  return DecodeUndoRecord(bytes);
}

std::string StartPostJournal(const std::string& programDir) {
  Journal& journal = TheJournal();
  journal = Journal{};
  journal.started = true;
  journal.path = programDir + "\\" + kUndoFileName;
  if (!OpenIfThere(journal.path, journal.file)) return "";
  std::string said;
  const std::int64_t length = journal.file.lengthAtOpen;
  if (length > 0 && length <= kLargestJournal) {
    std::string bytes(static_cast<std::size_t>(length), '\0');
    bytes.resize(platform::ReadAt(journal.file, 0, bytes.data(), bytes.size()));
    std::optional<UndoRecord> record = DecodeUndoRecord(bytes);
    if (record) said = RepairPost(*record);
  }
  // Whatever else it held (a record cut short: its post never began) is done with.
  platform::Truncate(journal.file, 0);
  return said;
}

void JournalBeforePost(const UndoRecord& record) {
  Journal& journal = TheJournal();
  if (!journal.started) return;
  if (journal.file.fd < 0)
    journal.file = platform::OpenFile(journal.path, platform::OpenMode::kAppendCreate);
  const std::string bytes = EncodeUndoRecord(record);
  platform::WriteAt(journal.file, 0, bytes);
  journal.checkAt = static_cast<std::int64_t>(bytes.size() - kUndoCheckSize);
  journal.spoiltCheck = bytes.substr(bytes.size() - kUndoCheckSize);
  for (char& c : journal.spoiltCheck) c = static_cast<char>(~c);
  journal.pending = true;
  Remember(journal, ControlFilePath(record.area));
  Remember(journal, TextFilePath(record.area, TextFileName(record.number)));
}

void JournalPostDone() {
  Journal& journal = TheJournal();
  if (!journal.pending) return;
  // Spoiling the record's check value clears it, for far less than giving
  // the file's blocks back after every post. The check, not the first
  // bytes: the next record's first bytes are the same, and a kill half-way
  // through writing them must not bring this finished post's record back.
  platform::WriteAt(journal.file, journal.checkAt, journal.spoiltCheck);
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
  platform::SyncFileSystemsOf(dirs);
}

void ClosePostJournal() noexcept {
  Journal& journal = TheJournal();
  try {
    if (journal.file.fd >= 0) {
      platform::File file = std::move(journal.file);
      if (!journal.pending) platform::DeleteFile(journal.path);
    }
  } catch (...) {
    // The error being reported matters more than an empty journal file left behind.
  }
  journal.started = false;
  journal.pending = false;
}

}  // namespace candela
