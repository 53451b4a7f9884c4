/*
 * Tells the local time, counts steady milliseconds, pauses the run and drives a ticker on one
 * shared PeriodicTimer. Now prefers a fixed moment from the controls to the real clock. Pauses are
 * measured on the steady clock, so resetting the system's time does not change their length.
 */
#include "platform/time.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/console.h"
#include "platform/controls.h"
#include "platform/periodic_timer.h"
#include "platform/signals.h"

namespace platform {

namespace {

DateTime LocalNow() {
  // Working out the local time costs far more than reading the clock, and
  // within one second its answer stays the same; the clock's thread keeps
  // its own.
  thread_local std::time_t lastTime = -1;
  thread_local DateTime last{};
  std::time_t t = std::time(nullptr);
  if (t == lastTime) return last;
  std::tm local{};
  ::localtime_r(&t, &local);
  // The tm fields count years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  last = DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min,         local.tm_sec,     local.tm_wday};
  lastTime = t;
  return last;
}

}  // namespace

DateTime Now() {
  const Controls& controls = TheControls();
  return controls.fixedNow ? *controls.fixedNow : LocalNow();
}

bool PausesWait() {
  return TheControls().pauses;
}

std::int64_t MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Pause(int ms) {
  if (!TheControls().pauses || ms <= 0) return;
  Present();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (PendingSignal() == 0) {
    auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) break;
    // Short sleeps let a pending signal end the pause early: 25 ms passes as roughly 10, 10 and 5,
    // with the signal looked at before each.
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(10)));
  }
}

namespace {

PeriodicTimer& TheClockTimer() {
  static PeriodicTimer timer;
  return timer;
}

}  // namespace

void StartTicker(int intervalMs, void (*tick)()) {
  StartPeriodicTimer(TheClockTimer(), intervalMs, tick);
}

void StopTicker() {
  StopPeriodicTimer(TheClockTimer());
}

}  // namespace platform
