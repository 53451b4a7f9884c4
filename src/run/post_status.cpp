#include "run/post_status.h"

#include "platform/echo.h"
#include "platform/time.h"
#include "toolkit/toolkit.h"

namespace candela {

namespace {

// The status line's row is cleared over these columns first; the line is
// centred on column 40.
constexpr int kRow = 16, kClearedFrom = 20, kClearedWidth = 42;

int StatusColumn(const std::string& status) {
  return 40 - static_cast<int>(status.size()) / 2;
}

// Whether the blanks with which the next status line begins cover this one
// on the screen.
bool NextStatusCovers(const std::string& status) {
  const int from = StatusColumn(status);
  return from >= kClearedFrom &&
         from + static_cast<int>(status.size()) <= kClearedFrom + kClearedWidth;
}

void PrintStatusText(const std::string& text) {
  const int attr = toolkit::MakeAttr(8, 7);
  toolkit::PrintAt(kRow, kClearedFrom, std::string(kClearedWidth, ' '), attr);
  toolkit::PrintAt(kRow, StatusColumn(text), text, attr);
}

}  // namespace

std::string PostStatusText(const PostStatus& status) {
  return std::string(status.before ? "Posted before: Msg #" : "Writing Msg #") +
         std::to_string(status.number) + " To " + status.recipient;
}

void PrintPostStatus(const PostStatus& status) {
  PrintStatusText(PostStatusText(status));
}

void ShowStatusLine(const std::string& text) {
  PrintStatusText(text);
  toolkit::DelayMs(600);
}

void ShowPostStatuses(const std::vector<PostStatus>& statuses) {
  if (platform::PausesWait()) {
    for (const PostStatus& status : statuses) ShowStatusLine(PostStatusText(status));
    return;
  }
  platform::EchoHold hold;
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    const std::string text = PostStatusText(statuses[i]);
    if (i + 1 < statuses.size() && NextStatusCovers(text)) {
      platform::EchoText(text);
    } else {
      PrintStatusText(text);
    }
  }
}

}  // namespace candela
