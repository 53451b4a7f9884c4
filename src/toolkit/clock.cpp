// The on-screen clock, redrawn by the platform's timer while it is on.
#include <mutex>

#include "platform/controls.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "toolkit/digits.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {

struct Clock {
  int h24 = 0;
  int seconds = 1;
  int intervalTicks = 9;
  int row = 1;
  int col = 0;
  int attr = 0x07;
  bool on = false;
  // Width of the text last drawn, 0 before the first; switching off blanks that many cells.
  std::size_t drawnWidth = 0;
};

Clock& TheClock() {
  static Clock clock;
  return clock;
}

// With col 0 the text ends in the last column: of 80 columns, a width of 10 starts at 71.
int ClockColumn(const Clock& c, std::size_t width) {
  if (c.col != 0) return c.col;
  return platform::kCols - static_cast<int>(width) + 1;
}

void DrawClock() {
  Clock& c = TheClock();
  platform::DateTime now = platform::Now();
  std::string text = ClockText(now.hour, now.minute, now.second);
  std::lock_guard hold(platform::TheScreen().lock);
  c.drawnWidth = text.size();
  platform::PutText(c.row, ClockColumn(c, text.size()), text, c.attr);
}

}  // namespace

std::string ClockText(int hour, int minute, int second) {
  const Clock& c = TheClock();
  int shown = hour;
  if (c.h24 == 0) {
    // Hours 0 and 12 both show as 12; 15 shows as 3, with a blank for its leading zero.
    shown = hour % 12;
    if (shown == 0) shown = 12;
  }
  std::string text = TwoDigits(shown);
  if (text[0] == '0') text[0] = ' ';
  text += ':' + TwoDigits(minute);
  if (c.seconds != 0) text += ':' + TwoDigits(second);
  if (c.h24 == 0) text += hour < 12 ? "am" : "pm";
  return text;
}

void ClockSetup(int h24, int seconds, int interval, int row, int col, int attr, int /*direct*/) {
  // Switched off first, while the old place and attribute still stand, so that the old text is
  // blanked where it was drawn. The clock then stays off until ClockOnOff.
  ClockOnOff(0);
  Clock& c = TheClock();
  c.h24 = h24;
  c.seconds = seconds;
  c.intervalTicks = interval > 0 ? interval : 9;
  c.row = row;
  c.col = col;
  c.attr = attr;
}

void ClockOnOff(int on) {
  Clock& c = TheClock();
  if ((on != 0) == c.on) return;
  c.on = on != 0;
  // Headless, the state is still kept, but nothing is drawn and no ticker is started.
  if (platform::TheControls().mode == platform::ConsoleMode::kHeadless) return;
  if (c.on) {
    DrawClock();
    // The PC timer ticks 18.2 times a second: about 55 ms a tick.
    platform::StartTicker(c.intervalTicks * 55, DrawClock);
  } else {
    // Stopped before the blanking, so that a later tick does not draw the clock again.
    platform::StopTicker();
    if (c.drawnWidth > 0) {
      platform::PutText(c.row, ClockColumn(c, c.drawnWidth), std::string(c.drawnWidth, ' '),
                        c.attr);
    }
  }
}

}  // namespace toolkit
