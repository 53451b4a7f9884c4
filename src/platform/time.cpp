#include "platform/time.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/console.h"
#include "platform/controls.h"
#include "platform/periodic_timer.h"
#include "platform/signals.h"

namespace platform {

DateTime Now() {
  const Controls& controls = TheControls();
  if (controls.fixedNow) return *controls.fixedNow;
  std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min,         local.tm_sec,     local.tm_wday};
}

void Pause(int ms) {
  if (!TheControls().pauses || ms <= 0) return;
  Present();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (PendingSignal() == 0) {
    auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) break;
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
