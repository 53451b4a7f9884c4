// A background thread that calls a function at a fixed interval until it is
// stopped: what drives the on-screen clock and the terminal's flushes.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

struct PeriodicTimer {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
};

// Calls tick() at once and then every intervalMs until stopped; the thread
// takes no signals. Starting a running timer restarts it.
void StartPeriodicTimer(PeriodicTimer& timer, int intervalMs, void (*tick)());
// Returns once the last tick has finished; a timer that is not running is left alone.
void StopPeriodicTimer(PeriodicTimer& timer);

}  // namespace platform
