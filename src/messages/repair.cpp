#include "messages/repair.h"

#include <sys/types.h>

#include <algorithm>
#include <iterator>

#include "files/dos_path.h"
#include "files/file.h"
#include "messages/base.h"
#include "messages/post_journal.h"
#include "text/number_list.h"

namespace candela {

namespace {

// A text file longer than this is not searched for the post's texts.
constexpr std::size_t kLargestTextSearched = 1 << 20;

// The files of the record's area, open as a repair needs them.
struct AreaFiles {
  files::File control;
  files::File text;
  bool textThere = false;
};

bool OpenIfThere(const std::string& path, bool write, files::File& file) {
  return files::OpenFileIfThere(
      path, write ? files::OpenMode::kReadWrite : files::OpenMode::kReadOwn, file);
}

// The configured area that is the record's directory, or "".
std::string ConfiguredArea(const UndoRecord& record, const std::vector<std::string>& areas) {
  for (const std::string& area : areas) {
    if (!area.empty() && files::SameDirectory(area, record.area)) return area;
  }
  return "";
}

// The record describes a post of this program's: its headers stand where a
// post puts them, numbered on from its number.
bool DescribesAPost(const UndoRecord& record) {
  const std::int64_t records = RecordCount(record.controlLength);
  if (records < 1 || record.recordOffset != records * kHeaderRecordSize) return false;
  if (std::ssize(record.header) != std::int64_t{record.count} * kHeaderRecordSize) return false;
  for (int i = 0; i < record.count; ++i) {
    const std::string header =
        record.header.substr(std::size_t(i) * kHeaderRecordSize, kHeaderRecordSize);
    if (DecodeHeaderRecord(header).number != record.number + i) return false;
  }
  return true;
}

// Whether what stands at the text's place is what the post left there: the
// old tail (nothing written yet) or the beginning of the post's first text.
bool TextIsThePosts(const UndoRecord& record, const files::File& text) {
  const std::string opening = OpeningLine(record.number) + "\r\n";
  const std::string have = files::ReadBytesAt(text, record.textStart, opening.size());
  return opening.compare(0, have.size(), have) == 0 ||
         record.textTail.compare(0, have.size(), have) == 0;
}

// The post's messages whose headers stand in the control file of this
// length and whose texts are nowhere after the text's place.
std::vector<int> WithoutText(const UndoRecord& record, AreaFiles& files, std::int64_t length) {
  std::string texts;
  if (files.textThere) {
    const std::int64_t textLength = files::FileLength(files.text);
    const std::int64_t from = record.textFileExisted ? record.textStart : 0;
    if (textLength > from)
      texts = files::ReadBytesAt(
          files.text, from,
          std::min<std::size_t>(std::size_t(textLength - from), kLargestTextSearched));
  }
  std::vector<int> missing;
  for (int i = 0; i < record.count; ++i) {
    const std::int64_t at = record.recordOffset + std::int64_t{i} * kHeaderRecordSize;
    if (at + kHeaderRecordSize > length) break;
    const std::string header =
        record.header.substr(std::size_t(i) * kHeaderRecordSize, kHeaderRecordSize);
    if (files::ReadBytesAt(files.control, at, kHeaderRecordSize) != header) continue;
    if (texts.find(OpeningLine(record.number + i) + "\r\n") == std::string::npos)
      missing.push_back(record.number + i);
  }
  return missing;
}

// The plan for the files as they are now; nothing is changed.
RepairPlan Decide(const UndoRecord& record, AreaFiles& files, bool controlThere) {
  RepairPlan plan;
  auto leave = [&plan](RepairKind kind, const std::string& why) {
    plan.kind = kind;
    plan.why = why;
    return plan;
  };
  if (!controlThere) return leave(RepairKind::kChangedSince, "its control file is gone");
  if (!DescribesAPost(record))
    return leave(RepairKind::kDoesNotFit, "the record describes no post of this program's");
  const std::int64_t length = files::FileLength(files.control);
  const std::int64_t end = record.recordOffset + std::ssize(record.header);
  // What stands from the record's place to the end of the file.
  std::string standing;
  if (length > record.recordOffset && length <= end)
    standing = files::ReadBytesAt(files.control, record.recordOffset,
                                  std::size_t(length - record.recordOffset));
  if (length == record.controlLength && standing == record.controlTail) {
    plan.kind = RepairKind::kNotBegun;
    return plan;
  }
  // The file ends with the post's header records, or the first of them (a
  // stop can cut one write of several at a page's end): nobody has posted
  // since.
  const bool ours = length >= record.controlLength && length > record.recordOffset &&
                    length <= end && std::ssize(standing) == length - record.recordOffset &&
                    record.header.compare(0, standing.size(), standing) == 0;
  if (!ours) {
    plan.withoutText = WithoutText(record, files, length);
    return leave(RepairKind::kChangedSince, "the area has changed since");
  }
  if (record.textFileExisted) {
    if (!files.textThere) return leave(RepairKind::kDoesNotFit, "its text file is gone");
    if (files::FileLength(files.text) < record.textStart)
      return leave(RepairKind::kDoesNotFit, "its text file is shorter than before the post");
  }
  if (files.textThere && !TextIsThePosts(record, files.text))
    return leave(RepairKind::kDoesNotFit, "its text file holds what the post did not write");
  plan.kind = RepairKind::kTakeOut;
  return plan;
}

RepairPlan DecideFor(const UndoRecord& record, const std::vector<std::string>& areas,
                     AreaFiles& files, bool write) {
  const std::string area = ConfiguredArea(record, areas);
  if (area.empty()) {
    RepairPlan plan;
    plan.kind = RepairKind::kNotConfigured;
    plan.why = "candela.cfg names no such message area";
    return plan;
  }
  const bool controlThere = OpenIfThere(ControlFilePath(area), write, files.control);
  // Another poster must not add to the area while it is put back.
  if (controlThere && write) files::LockFile(files.control);
  files.textThere = controlThere &&
                    OpenIfThere(TextFilePath(area, TextFileName(record.number)), write, files.text);
  RepairPlan plan = Decide(record, files, controlThere);
  plan.area = area;
  return plan;
}

std::string Said(const UndoRecord& record, const RepairPlan& plan) {
  const std::string where = files::ShownPath(plan.area.empty() ? record.area : plan.area) + " (" +
                            MessagesText(record.number, record.count) + ")";
  const std::string post = "an unfinished post to " + where;
  switch (plan.kind) {
    case RepairKind::kNotBegun:
      return post + " had not begun: nothing to put back";
    case RepairKind::kTakeOut:
      return post + " was taken out again";
    case RepairKind::kChangedSince: {
      std::string line = post + " was left as it is: " + plan.why;
      if (!plan.withoutText.empty()) {
        line += plan.withoutText.size() == 1 ? "; message " : "; messages ";
        line += NumberListText(plan.withoutText) +
                (plan.withoutText.size() == 1 ? " there has no text" : " there have no text");
      }
      return line;
    }
    case RepairKind::kNotConfigured:
    case RepairKind::kDoesNotFit:
      return post + " was left alone: " + plan.why;
  }
  return post;
}

void TakeOut(const UndoRecord& record, const RepairPlan& plan, AreaFiles& files) {
  // The text first: if this run is stopped too, the record still describes
  // what is left.
  const std::string textPath = TextFilePath(plan.area, TextFileName(record.number));
  if (files.textThere) {
    if (!record.textFileExisted) {
      files::CloseFile(files.text);
      files::DeleteFile(textPath);
    } else {
      files::Truncate(files.text, record.textLength);
      if (!record.textTail.empty()) files::WriteAt(files.text, record.textStart, record.textTail);
      files::SyncFile(files.text);
    }
  }
  files::Truncate(files.control, record.controlLength);
  if (!record.controlTail.empty())
    files::WriteAt(files.control, record.recordOffset, record.controlTail);
  files::SyncFile(files.control);
}

}  // namespace

std::string MessagesText(int first, int count) {
  return count <= 1
             ? "message #" + std::to_string(first)
             : "messages #" + std::to_string(first) + " to #" + std::to_string(first + count - 1);
}

RepairPlan PlanRepair(const UndoRecord& record, const std::vector<std::string>& areas) {
  AreaFiles files;
  return DecideFor(record, areas, files, false);
}

std::string Repair(const UndoRecord& record, const std::vector<std::string>& areas,
                   RepairPlan& plan) {
  AreaFiles files;
  plan = DecideFor(record, areas, files, true);
  if (plan.kind == RepairKind::kTakeOut) TakeOut(record, plan, files);
  // No header was written, so no text either: a text file the post made for
  // it is still empty.
  if (plan.kind == RepairKind::kNotBegun && !record.textFileExisted && files.textThere &&
      files::FileLength(files.text) == 0) {
    files::CloseFile(files.text);
    files::DeleteFile(TextFilePath(plan.area, TextFileName(record.number)));
  }
  return Said(record, plan);
}

void SeeStoppedPostAsRepaired(OpenAreas& open, const std::string& programDir,
                              const std::vector<std::string>& areas) {
  const std::optional<UndoRecord> record = FindUnfinishedPost(programDir);
  if (!record) return;
  const RepairPlan plan = PlanRepair(*record, areas);
  if (plan.kind == RepairKind::kTakeOut) SeeAsRepaired(AreaOf(open, plan.area), *record);
}

bool KeptAside(const RepairPlan& plan) {
  return plan.kind == RepairKind::kNotConfigured || plan.kind == RepairKind::kDoesNotFit ||
         (plan.kind == RepairKind::kChangedSince && !plan.withoutText.empty());
}

}  // namespace candela
