#include "messages/post_batch.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "messages/base.h"
#include "messages/file_tail.h"
#include "messages/next_place.h"
#include "messages/post_journal.h"
#include "messages/texts.h"
#include "platform/echo.h"
#include "platform/signals.h"
#include "platform/time.h"

namespace candela {

namespace {

struct Queued {
  MessageToPost post;  // kept to be posted on its own if the queue's write fails
  int number = 0;
};

// The greetings queued for one text file of one area, the area locked.
struct Queue {
  int bursts = 0;
  float* messageNumber = nullptr;  // the caller's, set as each greeting is queued
  OpenArea* open = nullptr;        // set while greetings are queued
  std::string area;
  int textFileNumber = 0;
  // Where the header records and the texts go, and what they write over.
  PostPlaces places;
  // The bytes to write there: the header records one after another, and the
  // texts as the file will hold them (a text's end-of-file mark is written
  // over by the next one).
  std::string headers;
  std::string texts;
  std::int64_t nextText = 0;  // where in texts the next text goes
  bool nextTextKnown = true;
  std::vector<Queued> queued;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

// Locks the area and finds where the greetings go, as a single post does;
// a failure is the one it meets, with the area left as it leaves it.
void Begin(Queue& queue, const std::string& area, int& number) {
  OpenArea& open = LockArea(area);
  const NextMessage next = NextMessageIn(open, area);
  queue.places = FindPostPlaces(open, area, next);
  number = next.number;
  queue.open = &open;
  queue.area = area;
  queue.textFileNumber = TextFileNumber(number);
  queue.headers.clear();
  queue.texts.clear();
  queue.nextText = 0;
  queue.nextTextKnown = true;
  queue.queued.clear();
}

}  // namespace

GreetingBurst::GreetingBurst() {
  ++TheQueue().bursts;
}

GreetingBurst::~GreetingBurst() {
  // Queued greetings are made on every way out, as if each had been posted
  // when it was queued; the error already on its way is the one reported.
  try {
    PostQueuedGreetings();
  } catch (...) {
  }
  --TheQueue().bursts;
}

void GreetingBurst::KeepFresh() {
  const Queue& queue = TheQueue();
  if (queue.open != nullptr && LockIsOld(*queue.open)) PostQueuedGreetings();
  posting_.KeepFresh();
}

void GreetingBurst::Finish() {
  PostQueuedGreetings();
}

bool QueueGreeting(float& messageNumber, const MessageToPost& post) {
  Queue& queue = TheQueue();
  if (queue.bursts == 0 || platform::PausesWait()) return false;
  int number = 0;
  if (queue.open != nullptr) {
    number = queue.queued.back().number + 1;
    // A greeting for another area or text file, or one that the number
    // would not fit, comes after what is queued.
    if (post.area != queue.area || TextFileNumber(number) != queue.textFileNumber ||
        number > kLargestMessageNumber)
      PostQueuedGreetings();
  }
  if (queue.open == nullptr) Begin(queue, post.area, number);

  // Made whole before any of it is queued.
  Queued queued{post, number};
  const std::string header = NewHeaderRecord(number, post.recipient, post.sender, post.subject,
                                             post.date.dateText, "", post.date.weekdayCode, '\x01');
  const std::string text =
      GreetingText(OpeningLine(number), post.todayLong, post.boardName, post.versionText);
  queue.queued.push_back(std::move(queued));
  queue.headers += header;
  queue.texts.resize(static_cast<std::size_t>(queue.nextText));
  queue.texts += text;
  queue.messageNumber = &messageNumber;
  messageNumber = static_cast<float>(number);
  // A text too short to tell where the next one goes ends the queue.
  queue.nextTextKnown = NextAppendPlace(text, std::ssize(queue.texts), queue.nextText);
  if (!queue.nextTextKnown) PostQueuedGreetings();
  return true;
}

void PostQueuedGreetings() {
  Queue& queue = TheQueue();
  if (queue.open == nullptr) return;
  OpenArea& open = *queue.open;
  queue.open = nullptr;
  const std::vector<Queued> queued = std::move(queue.queued);
  queue.queued.clear();
  if (queued.empty()) {
    // Begun, and nothing queued after all: only the lock to let go.
    EndPost(open);
    return;
  }
  const std::int64_t controlEnd = queue.places.recordOffset + std::ssize(queue.headers);
  const std::int64_t textEnd = queue.places.textTail.offset + std::ssize(queue.texts);
  const UndoRecord undo =
      UndoRecordOf(queue.area, queued.front().number, static_cast<int>(queued.size()), queue.places,
                   queue.headers);
  bool written = false;
  try {
    JournalBeforePost(undo);
    written = true;
    platform::WriteAt(open.control, queue.places.recordOffset, queue.headers);
    platform::WriteAt(open.text, queue.places.textTail.offset, queue.texts);
    // Nothing follows the last message's last line.
    if (queue.places.textTail.length > textEnd) platform::Truncate(open.text, textEnd);
    JournalPostDone();
  } catch (...) {
    bool putBack = false;
    try {
      PutPostBack(open, queue.places, written, controlEnd, textEnd);
      putBack = true;
    } catch (...) {
    }
    // Not put back: the undo record stays for the next run, and the write's
    // error is the one reported.
    if (!putBack) throw;
    // One by one, as single posts: those that fit are made, and the error
    // that stops the run is the one its post meets.
    for (const Queued& each : queued) PostMessageNow(*queue.messageNumber, each.post);
    return;
  }
  open.controlLength = std::max(open.controlLength, controlEnd);
  open.lastNumber = queued.back().number;
  open.lastNumberKnown = true;
  open.textLength = textEnd;
  open.textPlaceKnown = queue.nextTextKnown;
  open.textAppendOffset = queue.places.textTail.offset + queue.nextText;
  EndPost(open);
  {
    // The lines in one write, as the posts went in; on the screen a line
    // that the next one covers is not drawn.
    platform::EchoHold hold;
    for (std::size_t i = 0; i < queued.size(); ++i) {
      const float number = static_cast<float>(queued[i].number);
      const std::string& recipient = queued[i].post.recipient;
      const std::string status = PostStatusText(number, recipient);
      if (i + 1 < queued.size() && NextStatusCovers(status)) {
        platform::EchoText(status);
      } else {
        PrintPostStatus(number, recipient);
      }
    }
  }
  platform::CheckSignal();
}

}  // namespace candela
