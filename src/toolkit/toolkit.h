// The screen and system toolkit: screen output, pauses, the on-screen clock,
// and date arithmetic.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

// (bg mod 16) x 16 + (fg mod 16), + 128 when fg is 16-31.
int MakeAttr(int fg, int bg);

// Puts text into the cells from (row, col) on in attr (attr < 0 keeps the
// cells' attributes); the cursor does not move. A row or column past the
// screen means the last one.
void PrintAt(int row, int col, const std::string& text, int attr);

// Blanks the screen in attr in eight passes, each after a pause.
void WipeScreen(int pause, int attr);

// Blanks from the cursor to the end of its row and, if below != 0, every row
// under it, in attr (0: the attribute under the cursor).
void ClearToEnd(int below, int attr);

void DelayMs(int ms);

// The on-screen clock: its form, refresh interval in timer ticks (0: 9),
// place (col 0: right-aligned on the row) and attribute.
void ClockSetup(int h24, int seconds, int interval, int row, int col, int attr, int direct);
void ClockOnOff(int on);
// The clock's text for a time of day, as ClockSetup's form gives it.
std::string ClockText(int hour, int minute, int second);

// Removes every character of set from text; returns the new length.
int StripChars(std::string& text, const std::string& set);

std::int32_t JulianDay(int day, int month, int year);
std::int32_t DayDiff(std::int32_t a, std::int32_t b);
// 0 = Sunday ... 6 = Saturday; 255 for a date that is not valid.
int DayOfWeek(int day, int month, int year);

}  // namespace toolkit
