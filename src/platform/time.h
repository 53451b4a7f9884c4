// The date and time, pauses, and the clock's timer.
#pragma once

#include "platform/settings.h"

namespace platform {

// Local date and time, or the fixed moment of the settings.
DateTime Now();

// Waits about ms milliseconds when pauses are on; returns early with a
// pending signal (which CheckSignal then reports).
void Pause(int ms);

// A background timer that calls tick() every intervalMs until stopped.
// One ticker at a time: starting a second one stops the first.
void StartTicker(int intervalMs, void (*tick)());
void StopTicker();

}  // namespace platform
