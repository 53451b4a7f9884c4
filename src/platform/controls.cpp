/*
 * Keeps the process's one Controls object, made on first use, and resets it for tests.
 */
#include "platform/controls.h"

#include "platform/screen.h"
#include "platform/signals.h"

namespace platform {

Controls& TheControls() {
  static Controls controls;
  return controls;
}

void ResetForTest() {
  TheControls() = Controls{};
  ResetScreen();
  ClearSignal();
}

}  // namespace platform
