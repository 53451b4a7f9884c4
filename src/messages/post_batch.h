// Greetings posted a few at a time. While a greeting burst is on and no pause
// waits (no terminal shows the status lines), the greetings that go to one
// text file are queued under the area's lock and then written together:
// their header records in one write, their texts in one write, under one
// undo record, and then their status lines. Each post is still whole or
// absent: a write that fails puts the area back and the queued greetings are
// posted again one by one, so that those that fit are made and the error is
// the one a single post meets.
#pragma once

#include "messages/open_areas.h"
#include "messages/post.h"

namespace candela {

// While one is alive, PostMessage may queue greetings. What is queued is
// written when the next greeting needs another text file or area, when any
// other message is posted, at KeepFresh once the lock is old, at Finish, and
// on every other way out of its scope.
struct GreetingBurst {
  GreetingBurst();
  ~GreetingBurst();
  GreetingBurst(const GreetingBurst&) = delete;
  GreetingBurst& operator=(const GreetingBurst&) = delete;
  // Called now and then between greetings: a lock kept too long goes, and
  // what was queued under it is written first.
  void KeepFresh();
  // Writes what is queued; a failure is the run's error.
  void Finish();

 private:
  PostingBurst posting_;
};

// Queues a greeting when a burst allows it, and sets messageNumber to its
// number; false when it is to be posted now. Beginning a queue locks the
// area and opens the text file as a single post does, and fails as it does.
bool QueueGreeting(float& messageNumber, const MessageToPost& post);

// Writes the queued greetings, then shows their status lines.
void PostQueuedGreetings();

}  // namespace candela
