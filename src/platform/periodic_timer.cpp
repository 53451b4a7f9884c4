/*
 * Runs a callback on its own thread, where the mutex guards the stop flag and the condition
 * variable cuts the wait short on a stop.
 */
#include "platform/periodic_timer.h"

#include <chrono>

#include "platform/signals.h"

namespace platform {

void StartPeriodicTimer(PeriodicTimer& t, int intervalMs, void (*tick)()) {
  StopPeriodicTimer(t);
  t.stop = false;
  t.thread = std::thread([&t, intervalMs, tick] {
    BlockSignalsInThisThread();
    std::unique_lock lock(t.mutex);
    while (!t.stop) {
      // Released during the tick, so that a stop can set its flag meanwhile.
      lock.unlock();
      tick();
      lock.lock();
      t.wake.wait_for(lock, std::chrono::milliseconds(intervalMs), [&t] { return t.stop; });
    }
  });
}

void StopPeriodicTimer(PeriodicTimer& t) {
  if (!t.thread.joinable()) return;
  {
    std::lock_guard lock(t.mutex);
    t.stop = true;
  }
  t.wake.notify_all();
  t.thread.join();
}

}  // namespace platform
