#include "messages/counted_posts.h"

#include "messages/base.h"
#include "platform/files.h"

namespace candela {

namespace {

// The number of the area's last header record, read without taking the lock
// a poster takes: nothing is written, so nothing needs guarding.
int LastNumberOnDisk(const std::string& area) {
  const std::string controlPath = ControlFilePath(area);
  platform::File control = platform::OpenFile(controlPath, platform::OpenMode::kRead);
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

void CountMessage(CountedPosts& posts, float& messageNumber, const MessageToPost& message) {
  messageNumber = static_cast<float>(CountPost(posts, message.area));
  ShowPostStatus(messageNumber, message.recipient);
}

}  // namespace candela
