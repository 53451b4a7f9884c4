#include "messages/open_areas.h"

#include <map>
#include <memory>
#include <vector>

#include "messages/base.h"
#include "platform/time.h"

namespace candela {

namespace {

// How long a lock may be kept from one post to the next.
constexpr std::int64_t kKeepLockMs = 50;

struct OpenAreas {
  std::vector<std::unique_ptr<OpenArea>> areas;
  std::map<std::string, OpenArea*> byPath;  // by the control file's DOS path
  int bursts = 0;
};

OpenAreas& TheOpenAreas() {
  static OpenAreas open;
  return open;
}

// What was known under the lock is known no longer.
void Forget(OpenArea& open) {
  open.locked = false;
  open.lastNumberKnown = false;
  open.textChecked = false;
  open.textPlaceKnown = false;
}

void ReleaseOne(OpenArea& open) noexcept {
  if (!open.locked) return;
  try {
    platform::UnlockFile(open.control);
    Forget(open);
  } catch (...) {
    CloseArea(open);
  }
}

void CloseTextOf(OpenArea& open) noexcept {
  try {
    platform::CloseFile(open.text);
  } catch (...) {
  }
  open.text = platform::File();
  open.textFileNumber = 0;
  open.textChecked = false;
  open.textPlaceKnown = false;
}

// The entry for a control file not open yet. No lock of this process may be
// held meanwhile: if the file is one already open under another spelling,
// the new descriptor is closed again, and that would let such a lock go.
OpenArea& Open(OpenAreas& all, const std::string& controlPath) {
  ReleaseAreas();
  platform::File control = platform::OpenFile(controlPath, platform::OpenMode::kReadWrite);
  for (const std::unique_ptr<OpenArea>& known : all.areas) {
    if (known->control.fd >= 0 && platform::SameFile(known->control, control)) {
      platform::CloseFile(control);
      all.byPath[controlPath] = known.get();
      return *known;
    }
  }
  auto open = std::make_unique<OpenArea>();
  open->controlPath = controlPath;
  open->control = std::move(control);
  all.areas.push_back(std::move(open));
  all.byPath[controlPath] = all.areas.back().get();
  return *all.areas.back();
}

}  // namespace

OpenArea& LockArea(const std::string& area) {
  OpenAreas& all = TheOpenAreas();
  const std::string controlPath = ControlFilePath(area);
  auto known = all.byPath.find(controlPath);
  OpenArea& open = known != all.byPath.end() ? *known->second : Open(all, controlPath);
  if (open.locked) return open;
  // A file replaced again and again goes on as the last one opened.
  for (int tries = 0;; ++tries) {
    if (open.control.fd < 0) {
      ReleaseAreas();
      open.control = platform::OpenFile(open.controlPath, platform::OpenMode::kReadWrite);
    }
    platform::LockFile(open.control);
    open.locked = true;
    open.lockedAtMs = platform::MonotonicMs();
    // Locked, the file must still be the area's: one that was replaced or
    // removed meanwhile is opened again by its path.
    bool same = false;
    try {
      same = platform::StillNamedBy(open.control, open.control.hostPath, open.controlLength);
      if (!same && tries == 2) {
        open.controlLength = platform::FileLength(open.control);
        same = true;
      }
    } catch (...) {
      ReleaseOne(open);
      throw;
    }
    if (same) break;
    CloseArea(open);
  }
  open.lastNumberKnown = false;
  open.textChecked = false;
  open.textPlaceKnown = false;
  return open;
}

bool CheckTextFile(OpenArea& open) {
  if (open.textFileNumber == 0) return false;
  if (open.textChecked) return true;
  if (!platform::StillNamedBy(open.text, open.text.hostPath, open.textLength)) {
    CloseTextOf(open);
    return false;
  }
  open.textChecked = true;
  return true;
}

void OpenTextFile(OpenArea& open, const std::string& dosPath, int fileNumber, bool& created) {
  created = false;
  if (open.textFileNumber == fileNumber && CheckTextFile(open)) return;
  CloseTextOf(open);
  open.text = platform::OpenFile(dosPath, platform::OpenMode::kAppendCreate, &created);
  open.textFileNumber = fileNumber;
  open.textLength = open.text.lengthAtOpen;
  open.textChecked = true;
}

void EndPost(OpenArea& open) {
  const bool keep = TheOpenAreas().bursts > 0 && !platform::PausesWait() && !LockIsOld(open);
  if (!keep) ReleaseOne(open);
}

bool LockIsOld(const OpenArea& open) {
  return platform::MonotonicMs() - open.lockedAtMs >= kKeepLockMs;
}

void CloseArea(OpenArea& open) noexcept {
  CloseTextOf(open);
  try {
    platform::CloseFile(open.control);
  } catch (...) {
  }
  open.control = platform::File();
  Forget(open);
}

void ReleaseArea(OpenArea& open) noexcept {
  ReleaseOne(open);
}

void CloseTextFile(OpenArea& open) noexcept {
  CloseTextOf(open);
}

void ReleaseAreas() noexcept {
  for (const std::unique_ptr<OpenArea>& open : TheOpenAreas().areas) ReleaseOne(*open);
}

PostingBurst::PostingBurst() {
  ++TheOpenAreas().bursts;
}

PostingBurst::~PostingBurst() {
  if (--TheOpenAreas().bursts == 0) ReleaseAreas();
}

void PostingBurst::KeepFresh() {
  for (const std::unique_ptr<OpenArea>& open : TheOpenAreas().areas) {
    if (open->locked && LockIsOld(*open)) ReleaseOne(*open);
  }
}

}  // namespace candela
