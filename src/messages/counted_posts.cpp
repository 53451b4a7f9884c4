#include "messages/counted_posts.h"

#include <algorithm>

#include "messages/base.h"
#include "messages/post_journal.h"
#include "messages/repair.h"
#include "platform/files.h"

namespace candela {

namespace {

// The number of the area's last header record, read without taking the lock
// a poster takes: nothing is written, so nothing needs guarding.
int LastNumberOnDisk(const std::string& area) {
  const std::string controlPath = ControlFilePath(area);
  // Opened as a post opens it: never through a link.
  platform::File control = platform::OpenFile(controlPath, platform::OpenMode::kReadOwn);
  if (!platform::IsDirectory(TextDirPath(area)))
    platform::ThrowFatal("Path not found", TextDirPath(area));
  const int after = NumberAfter(ReadLastRecords(control, control.lengthAtOpen));
  if (after == 0) platform::ThrowFatal("Bad record number", controlPath);
  platform::CloseFile(control);
  return after - 1;
}

int& LastNumber(CountedPosts& posts, const std::string& area) {
  std::string key = platform::HostPath(ControlFilePath(area));
  auto found = posts.lastNumbers.find(key);
  if (found == posts.lastNumbers.end()) {
    found = posts.lastNumbers.emplace(key, LastNumberOnDisk(area)).first;
  }
  return found->second;
}

}  // namespace

int NextPostNumber(CountedPosts& posts, const std::string& area) {
  int number = LastNumber(posts, area) + 1;
  if (number < 1 || number > kLargestMessageNumber)
    platform::ThrowFatal("Overflow", ControlFilePath(area));
  return number;
}

int CountPost(CountedPosts& posts, const std::string& area) {
  int number = NextPostNumber(posts, area);
  LastNumber(posts, area) = number;
  return number;
}

void CountAsRepaired(CountedPosts& posts, const std::string& programDir,
                     const std::vector<std::string>& areas) {
  const std::optional<UndoRecord> record = FindUnfinishedPost(programDir);
  if (!record) return;
  const RepairPlan plan = PlanRepair(*record, areas);
  if (plan.kind != RepairKind::kTakeOut) return;
  // The last records of the control file as the repair leaves it: what
  // stands before the post's place, and the bytes the post wrote over.
  platform::File control =
      platform::OpenFile(ControlFilePath(plan.area), platform::OpenMode::kReadOwn);
  const std::int64_t records = RecordCount(record->controlLength);
  const std::int64_t from =
      (records - std::min<std::int64_t>(records, kRecordsNumberedFrom)) * kHeaderRecordSize;
  std::string last(static_cast<std::size_t>(record->recordOffset - from), '\0');
  platform::ReadAt(control, from, last.data(), last.size());
  last += record->controlTail;
  last.resize(static_cast<std::size_t>(records * kHeaderRecordSize - from), '\0');
  const int after = NumberAfter(last);
  if (after > 0) posts.lastNumbers[platform::HostPath(ControlFilePath(plan.area))] = after - 1;
}

void CountMessage(CountedPosts& posts, float& messageNumber, const MessageToPost& message) {
  messageNumber = static_cast<float>(CountPost(posts, message.area));
  ShowPostStatus(messageNumber, message.recipient);
}

}  // namespace candela
