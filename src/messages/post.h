// Posting one message as the run does it: the header record, the text, and
// then the status line "Writing Msg #N To <recipient>" with a pause to read it.
#pragma once

#include <string>
#include <vector>

namespace candela {

// The date of a message header.
struct MessageDateText {
  std::string dateText;  // " 3-05-96"
  char weekdayCode = 1;  // 1 = Sunday ... 7 = Saturday
};

enum class MessageKind { kGreeting, kListing };

// A message to post, with the values its text prints.
struct MessageToPost {
  MessageKind kind = MessageKind::kGreeting;
  std::string area;
  std::string recipient;
  std::string sender;
  std::string subject;
  MessageDateText date;
  std::string versionText;
  std::string todayLong;                // a greeting prints them
  std::string boardName;                //
  std::vector<std::string> tableLines;  // a listing prints them
};

// Posts the message whole or not at all (a failure goes on as the run's
// fatal error), sets messageNumber to its number and shows its status line.
// Within a greeting burst a greeting may be queued instead (post_batch.h);
// any other message is posted after what is queued.
void PostMessage(float& messageNumber, const MessageToPost& message);
// The same, at once.
void PostMessageNow(float& messageNumber, const MessageToPost& message);

// The status line after a post: "Writing Msg #" + the number + " To " +
// recipient, centred on column 40 of row 16, then a pause to read it.
void ShowPostStatus(float messageNumber, const std::string& recipient);
// The status line alone, with no pause.
void PrintPostStatus(float messageNumber, const std::string& recipient);
// Its text: "Writing Msg #" + the number + " To " + recipient.
std::string PostStatusText(float messageNumber, const std::string& recipient);
// Whether the blanks with which the next status line begins cover this one
// on the screen: then a line that another follows at once is only echoed.
bool NextStatusCovers(const std::string& status);

}  // namespace candela
