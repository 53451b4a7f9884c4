/*
 * Posts a message at once or leaves it to the greeting queue, and draws the status line that
 * follows. The queue calls back in here: PostQueuedGreetings uses the status functions for its
 * lines, and PostMessageNow for each greeting when its joint write fails.
 */
#include "messages/post.h"

#include "messages/post_batch.h"
#include "messages/writers.h"
#include "platform/cp437.h"
#include "toolkit/toolkit.h"

namespace candela {

void PostMessage(float& messageNumber, const MessageToPost& post) {
  // A queued greeting already has its number in messageNumber; its status line waits until the
  // queue is written.
  if (post.kind == MessageKind::kGreeting && QueueGreeting(messageNumber, post)) return;
  // Queued greetings hold the lower numbers, so they must be written before this message takes the
  // next one.
  PostQueuedGreetings();
  PostMessageNow(messageNumber, post);
}

void PostMessageNow(float& messageNumber, const MessageToPost& post) {
  // The sysop's name, the listing's recipient, comes from the node list, which
  // arrives from the network.
  const std::string recipient = post.kind == MessageKind::kListing
                                    ? platform::ControlsAsQuestionMarks(post.recipient)
                                    : post.recipient;
  NewMessage message =
      AddMessageHeader(messageNumber, recipient, post.area, post.sender, post.subject,
                       post.date.dateText, "", post.date.weekdayCode, '\x01');
  if (post.kind == MessageKind::kGreeting) {
    WriteGreetingMessage(post.area, message, post.versionText, post.todayLong, post.boardName);
  } else {
    WriteListingMessage(post.area, message, post.versionText, post.tableLines);
  }
  ShowPostStatus(messageNumber, post.recipient);
}

void ShowPostStatus(float messageNumber, const std::string& recipient) {
  PrintPostStatus(messageNumber, recipient);
  toolkit::DelayMs(600);
}

namespace {

// The status line's row is cleared over these columns first; the line is
// centred on column 40.
constexpr int kClearedFrom = 20, kClearedWidth = 42;

int StatusColumn(const std::string& status) {
  // A 30-character line starts at column 25.
  return 40 - static_cast<int>(status.size()) / 2;
}

}  // namespace

void PrintPostStatus(float messageNumber, const std::string& recipient) {
  const int attr = toolkit::MakeAttr(8, 7);
  // Blanks first, or the ends of a longer earlier line would stay beside a shorter one.
  toolkit::PrintAt(16, kClearedFrom, std::string(kClearedWidth, ' '), attr);
  const std::string status = PostStatusText(messageNumber, recipient);
  toolkit::PrintAt(16, StatusColumn(status), status, attr);
}

bool NextStatusCovers(const std::string& status) {
  const int from = StatusColumn(status);
  // True up to 41 characters (columns 20 to 60); 42 would start at column 19, outside the blanks.
  return from >= kClearedFrom &&
         from + static_cast<int>(status.size()) <= kClearedFrom + kClearedWidth;
}

std::string PostStatusText(float messageNumber, const std::string& recipient) {
  // The cast to long drops the decimals that to_string would print for a float.
  return "Writing Msg #" + std::to_string(static_cast<long>(messageNumber)) + " To " + recipient;
}

}  // namespace candela
