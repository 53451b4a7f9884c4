// SIGINT, SIGTERM, SIGHUP and SIGQUIT end the run cleanly, at a safe point.
#pragma once

namespace platform {

// Thrown at a safe point after a signal arrived.
struct Interrupted {
  int signal;
};

// Catches the four signals from now on.
void InstallSignalHandlers();

// For a helper thread: the four signals go to the main thread, which ends
// the run at a safe point.
void BlockSignalsInThisThread();

// Throws Interrupted if a signal arrived; otherwise does nothing.
void CheckSignal();

// The signal that arrived, or 0.
int PendingSignal();

// Forgets a pending signal (tests).
void ClearSignal();

}  // namespace platform
