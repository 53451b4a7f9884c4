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
  return post.place.number + static_cast<int>(post.posted.size());
}

// Whether the texts leave the place of a text that follows them known: they
// end with something other than end-of-file padding, so it goes at their end.
bool EndsInText(const std::string& texts) {
  return !texts.empty() && texts.back() != '\x1A' && texts.back() != '\0';
}

// One transaction from the first message on: as many as fit it (alone: the
// first only). Returns how many were posted, appended to posted. A write
// that fails puts the area back and posts them one by one, so that those
// that fit are made and the error is the one a single post meets.
std::size_t PostOnce(OpenArea& area, std::span<const MessageToPost> messages, bool alone, bool keep,
                     std::vector<Posted>& posted) {
  Transaction post;
  Begin(post, area);
  std::size_t taken = 0;
  try {
    do {
      const MessageToPost& message = messages[taken];
      const NewMessage added =
          AddMessageHeader(post, message.recipient, message.sender, message.subject,
                           message.dateText, "", message.weekdayCode, '\x01');
      if (message.kind == MessageKind::kGreeting) {
        WriteGreetingMessage(post, added, *message.body);
      } else {
        WriteListingMessage(post, added, *message.body);
      }
      ++taken;
    } while (!alone && taken < messages.size() && messages[taken].area == messages[0].area &&
             HasRoom(post));
    Commit(post, keep);
  } catch (...) {
    const bool written = post.written;
    const bool putBack = RollBack(post);
    if (!written || !putBack || taken <= 1) throw;
    // One by one: the first one's error, if it meets one, is the run's.
    std::size_t done = 0;
    for (; done < taken; ++done) {
      try {
        PostOnce(area, messages.subspan(done, 1), true, false, posted);
      } catch (...) {
        if (done == 0) throw;
        break;
      }
    }
    return done;
  }
  posted.insert(posted.end(), post.posted.begin(), post.posted.end());
  return taken;
}

}  // namespace

void Begin(Transaction& post, OpenArea& area) {
  post = Transaction{};
  post.place = NextPlace(area);
  post.area = &area;
}

bool HasRoom(const Transaction& post) {
  const int next = NextOf(post);
  return next <= kLargestMessageNumber &&
         TextFileNumber(next) == TextFileNumber(post.place.number) && EndsInText(post.texts);
}

NewMessage AddMessageHeader(Transaction& post, const std::string& recipient,
                            const std::string& sender, const std::string& subject,
                            const std::string& dateText, const std::string& addressText,
                            char weekdayCode, char flag) {
  const int number = NextOf(post);
  // Only the time of day is read now; the date is the run's day.
  const platform::DateTime now = platform::Now();
  HeaderRecord record;
  record.number = number;
  record.sender = sender;
  record.recipient = recipient;
  record.subject = subject;
  record.date = dateText;
  record.time = PostingTime(now.hour, now.minute);
  record.weekday = static_cast<unsigned char>(weekdayCode);
  if (!addressText.empty()) {
    record.netNumber = AddressNumber(addressText.substr(0, 3));
    record.nodeNumber = AddressNumber(
        addressText.substr(addressText.size() - std::min<std::size_t>(3, addressText.size())));
  }
  record.flag = static_cast<unsigned char>(flag);
  post.headers += EncodeHeaderRecord(record);
  post.posted.push_back(Posted{number, recipient});
  return NewMessage{number, TextFileName(number), OpeningLine(number)};
}

void WriteGreetingMessage(Transaction& post, const NewMessage& message, const std::string& body) {
  post.texts += message.openingLine;
  post.texts += "\r\n";
  post.texts += body;
}

void WriteListingMessage(Transaction& post, const NewMessage& message, const std::string& body) {
  WriteGreetingMessage(post, message, body);
}

void Commit(Transaction& post, bool keep) {
  OpenArea& area = *post.area;
  const int count = static_cast<int>(post.posted.size());
  JournalBeforePost(UndoRecordOf(area, post.place, count, post.headers));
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
  std::vector<Posted> posted;
  if (areas.readOnly) {
    // Numbered as they would be, and nothing written.
    for (const MessageToPost& message : messages) {
      OpenArea& area = AreaOf(areas, message.area);
      const int number = NextNumber(area);
      Counted(area, number);
      posted.push_back(Posted{number, message.recipient});
    }
    return posted;
  }
  std::size_t at = 0;
  while (at < messages.size()) {
    try {
      OpenArea& area = AreaOf(areas, messages[at].area);
      at += PostOnce(area, messages.subspan(at), alone, !alone, posted);
    } catch (...) {
      // What was posted is shown first; the next call meets the error again.
      if (posted.empty()) throw;
      break;
    }
    // A signal waits until the message being posted is whole.
    if (alone || platform::PendingSignal() != 0) break;
  }
  for (const std::unique_ptr<OpenArea>& area : areas.areas) ReleaseLock(*area);
  return posted;
}

}  // namespace candela
