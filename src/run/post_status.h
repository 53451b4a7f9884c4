// The status line a post leaves on the screen: "Writing Msg #N To <name>",
// or "Posted before: Msg #N To <name>" for a message the base already holds,
// centred on column 40 of row 16, with a pause to read it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace candela {

// What the status line tells of a message.
struct PostStatus {
  int number = 0;
  std::string recipient;
  bool before = false;  // found in the message base, not posted now
};

// "Writing Msg #" + the number + " To " + the recipient (or "Posted before:
// Msg #" ...).
std::string PostStatusText(const PostStatus& status);
// The same, put in text (its room kept for the next one).
void PostStatusText(int number, std::string_view recipient, bool before, std::string& text);

// The status line alone, with no pause.
void PrintPostStatus(const PostStatus& status);

// Another line of the run on the status line, shown and read (a night of a
// catch-up: "24/12/26: posted before").
void ShowStatusLine(const std::string& text);

// The status lines of posts made one after another: each is shown and read
// (the pause), as a post of its own would be. Where no pause waits they go
// to the log in one write, and on the screen a line that the next one
// covers is not drawn.
void ShowPostStatuses(const std::vector<PostStatus>& statuses);
// The same for messages of these numbers to these recipients, one each,
// all found before or all posted now.
void ShowPostStatuses(std::span<const int> numbers, std::span<const std::string> recipients,
                      bool before);

}  // namespace candela
