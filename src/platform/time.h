// The date and time, pauses, and the clock's timer.
#pragma once

#include <cstdint>

namespace platform {

// A moment of local time.
struct DateTime {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 0 = Sunday
};

// A day of the calendar.
struct CalendarDay {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
};

// Local date and time, or the fixed moment of the platform's controls.
DateTime Now();

// Waits about ms milliseconds when pauses are on; returns early with a
// pending signal (which CheckSignal then reports).
void Pause(int ms);
// Whether Pause really waits (terminal mode), so that what must not be held
// through a wait is let go first.
bool PausesWait();

// Milliseconds on the monotonic clock, for measuring how long something lasts.
std::int64_t MonotonicMs();

// The on-screen clock's timer: calls tick() every intervalMs until stopped.
// Starting it again restarts it.
void StartTicker(int intervalMs, void (*tick)());
void StopTicker();

}  // namespace platform
