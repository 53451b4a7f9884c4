// Posting messages into the host's message base, each whole or not at all.
//
// A post is one transaction on one area:
//   Begin        takes the area's control-file lock and finds where the next
//                message goes (open_area.h): its number, the place of its
//                header record, the text file and the place of its text;
//   AddMessageHeader and WriteGreetingMessage or WriteListingMessage
//                add a message's header record and text to the transaction,
//                in memory; messages that go into the same text file may be
//                added one after another;
//   Commit       records in the run's journal what the writes will change
//                (post_journal.h), writes the header records with one write
//                and the texts with one write, and clears the record;
//   RollBack     on any failure puts both files back as they were, a text
//                file the post made taken out again, so that no header ever
//                stays without its text; the error then goes on.
// Holding the lock from Begin to Commit keeps two posters from sharing a
// number and keeps their texts in number order. A run killed between the
// record and its clearing leaves the record, and the next run puts the area
// back (repair.h).
//
// PostMessages does that for a list of messages: as many transactions as
// can follow one another under one lock within about 50 ms (one message
// each when the caller pauses after each, in a terminal), and returns what it
// posted; the caller shows it. Read only, nothing is written: the messages
// only take the numbers they would get.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "messages/open_area.h"

namespace candela {

enum class MessageKind { kGreeting, kListing };

// A message to post. Its texts are CP437 as they come (from the user file,
// the node list): the header record and the text encoders clean them.
struct MessageToPost {
  MessageKind kind = MessageKind::kGreeting;
  std::string area;
  std::string recipient;
  std::string sender;
  std::string subject;
  std::string dateText;  // " 3-05-96"
  char weekdayCode = 1;  // 1 = Sunday ... 7 = Saturday
  // All of its text after the opening line (texts.h): shared, as a night's
  // greetings have one body.
  std::shared_ptr<const std::string> body;
};

// A body for messages.
inline std::shared_ptr<const std::string> MessageBody(std::string text) {
  return std::make_shared<const std::string>(std::move(text));
}

// What was posted: the message's number and its recipient as given.
struct Posted {
  int number = 0;
  std::string recipient;
};

// Messages alike but for their recipients (a night's greetings): each is
// common with one of the recipients, whatever common's own recipient.
struct MessagesTo {
  const MessageToPost* common = nullptr;
  std::span<const std::string> recipients;
};

// One post under way. Begun again, it keeps the room its texts took.
struct Transaction {
  OpenArea* area = nullptr;
  PostPlace place;
  std::string headers;   // the header records, one after another
  std::string texts;     // the texts, as the text file will hold them
  int count = 0;         // the messages added, numbered from place.number
  bool written = false;  // Commit's writes have begun
  UndoRecord undo;       // the record Commit journals
};

// A header record's number, its text file's name and its opening line.
struct NewMessage {
  int number = 0;
  std::string textFileName;  // "00005.MES"
  std::string openingLine;   // 18h "SOM" and the slot digit
};

void Begin(Transaction& post, OpenArea& area);
// Whether one more message fits the transaction: its number goes into the
// same text file and fits the field.
bool HasRoom(const Transaction& post);
// Adds the header record of the next message (the address text is
// "NNN/NNN", net and node number, or empty).
NewMessage AddMessageHeader(Transaction& post, const std::string& recipient,
                            const std::string& sender, const std::string& subject,
                            const std::string& dateText, const std::string& addressText,
                            char weekdayCode, char flag);
// The same for a message with no address; returns its number.
int AddMessageHeader(Transaction& post, const MessageToPost& message, const std::string& recipient);
// Adds a message's text: its opening line, then the body.
void WriteGreetingMessage(Transaction& post, const NewMessage& message, const std::string& body);
// The same for the message of this number.
void WriteMessageText(Transaction& post, int number, const std::string& body);
void WriteListingMessage(Transaction& post, const NewMessage& message, const std::string& body);
// Writes it all; keep: the lock may stay for a post that follows at once.
void Commit(Transaction& post, bool keep);
// Puts the area back; safe to call when nothing was begun or all is
// committed. False when it could not be put back: the journal's record then
// stays for the next run.
bool RollBack(Transaction& post) noexcept;

// Posts messages from the first on, as many as go at once (alone: only the
// first), and returns them; at least one, else it throws the error that
// stopped the first. A failure after some were posted ends the call with
// those: the next call meets it again. A signal ends it after the message
// being posted, so that what was posted is still shown.
std::vector<Posted> PostMessages(OpenAreas& areas, std::span<const MessageToPost> messages,
                                 bool alone);
// The same for messages alike but for their recipients: numbers is given
// the numbers of those posted, the first ones, in order.
void PostMessages(OpenAreas& areas, const MessagesTo& messages, bool alone,
                  std::vector<int>& numbers);

}  // namespace candela
