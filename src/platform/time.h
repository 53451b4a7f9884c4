// The date and time, pauses, and the clock's timer.
#pragma once

#include "platform/settings.h"

namespace platform {

// Local date and time, or the fixed moment of the settings.
DateTime Now();

// Waits about ms milliseconds when pauses are on; returns early with a
// pending signal (which CheckSignal then reports).
void Pause(int ms);

// The on-screen clock's timer: calls tick() every intervalMs until stopped.
// Starting it again restarts it.
void StartTicker(int intervalMs, void (*tick)());
void StopTicker();

}  // namespace platform
