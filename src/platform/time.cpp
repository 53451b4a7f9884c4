#include "platform/time.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

#include "platform/console.h"
#include "platform/signals.h"

namespace platform {

DateTime Now() {
  const Settings& settings = TheSettings();
  if (settings.fixedNow) return *settings.fixedNow;
  std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min,         local.tm_sec,     local.tm_wday};
}

void Pause(int ms) {
  if (!TheSettings().pauses || ms <= 0) return;
  Present(true);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (PendingSignal() == 0) {
    auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) break;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(10)));
  }
}

namespace {

struct Ticker {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
};

Ticker& TheTicker() {
  static Ticker ticker;
  return ticker;
}

}  // namespace

void StartTicker(int intervalMs, void (*tick)()) {
  StopTicker();
  Ticker& t = TheTicker();
  t.stop = false;
  t.thread = std::thread([&t, intervalMs, tick] {
    BlockSignalsInThisThread();
    std::unique_lock lock(t.mutex);
    while (!t.stop) {
      lock.unlock();
      tick();
      lock.lock();
      t.wake.wait_for(lock, std::chrono::milliseconds(intervalMs), [&t] { return t.stop; });
    }
  });
}

void StopTicker() {
  Ticker& t = TheTicker();
  if (!t.thread.joinable()) return;
  {
    std::lock_guard lock(t.mutex);
    t.stop = true;
  }
  t.wake.notify_all();
  t.thread.join();
}

}  // namespace platform
