/*
 * Holds the one settings object and resets it together with the screen and pending signal.
 */
#include "platform/settings.h"

#include "platform/screen.h"
#include "platform/signals.h"

namespace platform {

Settings& TheSettings() {
  static Settings settings;
  return settings;
}

void ResetForTest() {
  TheSettings() = Settings{};
  ResetScreen();
  ClearSignal();
}

}  // namespace platform
