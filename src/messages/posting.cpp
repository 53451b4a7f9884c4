#include "messages/posting.h"

#include <algorithm>
#include <cmath>

#include "messages/base.h"
#include "messages/post_journal.h"
#include "platform/signals.h"
#include "platform/time.h"
#include "text/number.h"

namespace candela {

namespace {

// A number of the address text ("NNN/NNN") as the 16-bit field takes it.
int AddressNumber(const std::string& part) {
  const double value = std::nearbyint(ReadNumber(part));
  if (value < -32768 || value > 32767) return 0;
  return static_cast<int>(value);
}

// The next message's number in the transaction.
int NextOf(const Transaction& post) {
  return post.place.number + post.count;
}

// Whether the texts leave the place of a text that follows them known: they
// end with something other than end-of-file padding, so it goes at their end.
bool EndsInText(const std::string& texts) {
  return !texts.empty() && texts.back() != '\x1A' && texts.back() != '\0';
}

// The two kinds of list PostOnce reads: messages each whole, or alike but
// for their recipients.
std::size_t CountOf(std::span<const MessageToPost> messages) {
  return messages.size();
}
std::size_t CountOf(const MessagesTo& messages) {
  return messages.recipients.size();
}
const MessageToPost& MessageAt(std::span<const MessageToPost> messages, std::size_t i) {
  return messages[i];
}
const MessageToPost& MessageAt(const MessagesTo& messages, std::size_t) {
  return *messages.common;
}
const std::string& RecipientAt(std::span<const MessageToPost> messages, std::size_t i) {
  return messages[i].recipient;
}
const std::string& RecipientAt(const MessagesTo& messages, std::size_t i) {
  return messages.recipients[i];
}
std::span<const MessageToPost> OneAt(std::span<const MessageToPost> messages, std::size_t i) {
  return messages.subspan(i, 1);
}
MessagesTo OneAt(const MessagesTo& messages, std::size_t i) {
  return MessagesTo{messages.common, messages.recipients.subspan(i, 1)};
}
std::span<const MessageToPost> RestFrom(std::span<const MessageToPost> messages, std::size_t i) {
  return messages.subspan(i);
}
MessagesTo RestFrom(const MessagesTo& messages, std::size_t i) {
  return MessagesTo{messages.common, messages.recipients.subspan(i)};
}

// One transaction from the first message on: as many as fit it (alone: the
// first only). Returns how many were posted, their numbers appended to
// numbers. A write that fails puts the area back and posts them one by one,
// so that those that fit are made and the error is the one a single post
// meets. post is begun afresh.
template <typename Messages>
std::size_t PostOnce(OpenArea& area, const Messages& messages, bool alone, bool keep,
                     Transaction& post, std::vector<int>& numbers) {
  Begin(post, area);
  std::size_t taken = 0;
  const std::size_t count = CountOf(messages);
  try {
    do {
      const MessageToPost& message = MessageAt(messages, taken);
      const int number = AddMessageHeader(post, message, RecipientAt(messages, taken));
      WriteMessageText(post, number, *message.body);
      ++taken;
    } while (!alone && taken < count &&
             MessageAt(messages, taken).area == MessageAt(messages, 0).area && HasRoom(post));
    Commit(post, keep);
  } catch (...) {
    const bool written = post.written;
    const bool putBack = RollBack(post);
    if (!written || !putBack || taken <= 1) throw;
    // One by one: the first one's error, if it meets one, is the run's.
    std::size_t done = 0;
    Transaction single;
    for (; done < taken; ++done) {
      try {
        PostOnce(area, OneAt(messages, done), true, false, single, numbers);
      } catch (...) {
        if (done == 0) throw;
        break;
      }
    }
    return done;
  }
  for (int i = 0; i < post.count; ++i) numbers.push_back(post.place.number + i);
  return taken;
}

template <typename Messages>
void PostAll(OpenAreas& areas, const Messages& messages, bool alone, std::vector<int>& numbers) {
  numbers.clear();
  const std::size_t count = CountOf(messages);
  if (areas.readOnly) {
    // Numbered as they would be, and nothing written.
    for (std::size_t i = 0; i < count; ++i) {
      OpenArea& area = AreaOf(areas, MessageAt(messages, i).area);
      const int number = NextNumber(area);
      Counted(area, number);
      numbers.push_back(number);
    }
    return;
  }
  Transaction post;
  std::size_t at = 0;
  while (at < count) {
    try {
      OpenArea& area = AreaOf(areas, MessageAt(messages, at).area);
      at += PostOnce(area, RestFrom(messages, at), alone, !alone, post, numbers);
    } catch (...) {
      // What was posted is shown first; the next call meets the error again.
      if (numbers.empty()) throw;
      break;
    }
    // A signal waits until the message being posted is whole.
    if (alone || platform::PendingSignal() != 0) break;
  }
  for (const std::unique_ptr<OpenArea>& area : areas.areas) ReleaseLock(*area);
}

}  // namespace

void Begin(Transaction& post, OpenArea& area) {
  post.area = nullptr;
  post.headers.clear();
  post.texts.clear();
  post.count = 0;
  post.written = false;
  post.place = NextPlace(area);
  post.area = &area;
}

bool HasRoom(const Transaction& post) {
  const int next = NextOf(post);
  return next <= kLargestMessageNumber &&
         TextFileNumber(next) == TextFileNumber(post.place.number) && EndsInText(post.texts);
}

namespace {

// Adds the header record of the next message; returns its number.
int AddHeader(Transaction& post, const std::string& recipient, const std::string& sender,
              const std::string& subject, const std::string& dateText,
              const std::string& addressText, char weekdayCode, char flag) {
  const int number = NextOf(post);
  // Only the time of day is read now; the date is the run's day.
  const platform::DateTime now = platform::Now();
  const std::string time = PostingTime(now.hour, now.minute);
  HeaderFields fields;
  fields.number = number;
  fields.sender = sender;
  fields.recipient = recipient;
  fields.subject = subject;
  fields.date = dateText;
  fields.time = time;
  fields.weekday = static_cast<unsigned char>(weekdayCode);
  if (!addressText.empty()) {
    fields.netNumber = AddressNumber(addressText.substr(0, 3));
    fields.nodeNumber = AddressNumber(
        addressText.substr(addressText.size() - std::min<std::size_t>(3, addressText.size())));
  }
  fields.flag = static_cast<unsigned char>(flag);
  AppendHeaderRecord(post.headers, fields);
  ++post.count;
  return number;
}

}  // namespace

NewMessage AddMessageHeader(Transaction& post, const std::string& recipient,
                            const std::string& sender, const std::string& subject,
                            const std::string& dateText, const std::string& addressText,
                            char weekdayCode, char flag) {
  const int number =
      AddHeader(post, recipient, sender, subject, dateText, addressText, weekdayCode, flag);
  return NewMessage{number, TextFileName(number), OpeningLine(number)};
}

int AddMessageHeader(Transaction& post, const MessageToPost& message,
                     const std::string& recipient) {
  return AddHeader(post, recipient, message.sender, message.subject, message.dateText, "",
                   message.weekdayCode, '\x01');
}

void WriteGreetingMessage(Transaction& post, const NewMessage& message, const std::string& body) {
  WriteMessageText(post, message.number, body);
}

void WriteMessageText(Transaction& post, int number, const std::string& body) {
  post.texts += OpeningLine(number);  // short enough to need no allocation
  post.texts += "\r\n";
  post.texts += body;
}

void WriteListingMessage(Transaction& post, const NewMessage& message, const std::string& body) {
  WriteGreetingMessage(post, message, body);
}

void Commit(Transaction& post, bool keep) {
  OpenArea& area = *post.area;
  UndoRecordOf(area, post.place, post.count, post.headers, post.undo);
  JournalBeforePost(post.undo, post.place.textPath);
  post.written = true;
  WriteAtPlace(area, post.place, post.headers, post.texts);
  JournalPostDone();
  post.area = nullptr;
  PostWritten(area, post.place, NextOf(post) - 1, post.headers, post.texts,
              keep && EndsInText(post.texts));
}

bool RollBack(Transaction& post) noexcept {
  if (post.area == nullptr) return true;
  OpenArea& area = *post.area;
  post.area = nullptr;
  try {
    PutBack(area, post.place, post.written, post.headers, post.texts);
    JournalPostDone();
    return true;
  } catch (...) {
    return false;
  }
}

std::vector<Posted> PostMessages(OpenAreas& areas, std::span<const MessageToPost> messages,
                                 bool alone) {
  std::vector<int> numbers;
  PostAll(areas, messages, alone, numbers);
  // Those posted are the first messages, in order.
  std::vector<Posted> posted;
  posted.reserve(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i)
    posted.push_back(Posted{numbers[i], messages[i].recipient});
  return posted;
}

void PostMessages(OpenAreas& areas, const MessagesTo& messages, bool alone,
                  std::vector<int>& numbers) {
  PostAll(areas, messages, alone, numbers);
}

}  // namespace candela
