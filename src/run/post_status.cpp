#include "run/post_status.h"

#include <algorithm>
#include <charconv>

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
  static const std::string kBlanks(kClearedWidth, ' ');
  const int attr = toolkit::MakeAttr(8, 7);
  toolkit::PrintAt(kRow, kClearedFrom, kBlanks, attr);
  toolkit::PrintAt(kRow, StatusColumn(text), text, attr);
}

// Shows the status lines of count posts, the text of each put in text by
// textOf(i, text).
template <typename TextOf>
void ShowStatusTexts(std::size_t count, const TextOf& textOf) {
  std::string text;
  if (platform::PausesWait()) {
    for (std::size_t i = 0; i < count; ++i) {
      textOf(i, text);
      ShowStatusLine(text);
    }
    return;
  }
  platform::EchoHold hold;
  for (std::size_t i = 0; i < count; ++i) {
    textOf(i, text);
    if (i + 1 < count && NextStatusCovers(text)) {
      platform::EchoText(text);
    } else {
      PrintStatusText(text);
    }
  }
}

}  // namespace

std::string PostStatusText(const PostStatus& status) {
  std::string text;
  PostStatusText(status.number, status.recipient, status.before, text);
  return text;
}

void PostStatusText(int number, std::string_view recipient, bool before, std::string& text) {
  const std::string_view lead = before ? "Posted before: Msg #" : "Writing Msg #";
  const std::string_view to = " To ";
  // The number as std::to_string writes it; the parts go in with one sizing.
  char digits[16];
  const std::size_t count =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
  text.resize(lead.size() + count + to.size() + recipient.size());
  char* at = text.data();
  at += lead.copy(at, lead.size());
  at = std::copy(digits, digits + count, at);
  at += to.copy(at, to.size());
  recipient.copy(at, recipient.size());
}

void PrintPostStatus(const PostStatus& status) {
  PrintStatusText(PostStatusText(status));
}

void ShowStatusLine(const std::string& text) {
  PrintStatusText(text);
  toolkit::DelayMs(600);
}

void ShowPostStatuses(const std::vector<PostStatus>& statuses) {
  ShowStatusTexts(statuses.size(), [&statuses](std::size_t i, std::string& text) {
    PostStatusText(statuses[i].number, statuses[i].recipient, statuses[i].before, text);
  });
}

void ShowPostStatuses(std::span<const int> numbers, std::span<const std::string> recipients,
                      bool before) {
  ShowStatusTexts(numbers.size(), [&](std::size_t i, std::string& text) {
    PostStatusText(numbers[i], recipients[i], before, text);
  });
}

}  // namespace candela
