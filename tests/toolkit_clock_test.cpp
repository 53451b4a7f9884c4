// The toolkit's on-screen clock: its forms of the time and its cells.
#include <gtest/gtest.h>

#include "platform/screen.h"
#include "test_support.h"
#include "toolkit/toolkit.h"

namespace {

class Clock : public ::testing::Test {
 protected:
  // The drawing tests expect this moment, 09:05:07, on the screen.
  void SetUp() override { testing_support::PinMoment(2026, 3, 5, 9, 5, 7); }
};

TEST_F(Clock, ClockFormsOfTheTime) {
  // The hour is padded with a blank, not a zero. In the 12-hour form hour 0 shows as 12am and 13
  // as 1pm.
  struct Case {
    int h24, seconds, hour, minute, second;
    std::string text;
  } cases[] = {{0, 1, 0, 7, 5, "12:07:05am"},   {0, 1, 9, 5, 0, " 9:05:00am"},
               {0, 1, 13, 45, 9, " 1:45:09pm"}, {0, 0, 12, 0, 0, "12:00pm"},
               {1, 1, 0, 7, 5, " 0:07:05"},     {1, 0, 23, 59, 0, "23:59"}};
  for (const Case& c : cases) {
    // ClockText takes its form from the last setup, so each case sets it first.
    toolkit::ClockSetup(c.h24, c.seconds, 0, 9, 52, 0x78, 1);
    EXPECT_EQ(toolkit::ClockText(c.hour, c.minute, c.second), c.text);
  }
}

TEST_F(Clock, ClockDrawsWhileOnAndBlanksItsCellsWhenOff) {
  toolkit::ClockSetup(0, 1, 0, 9, 52, 0x78, 1);
  toolkit::ClockOnOff(1);
  toolkit::ClockOnOff(1);  // the same state again does nothing
  // Columns count from 1 but the string from 0, so offset 51 is column 52.
  EXPECT_EQ(platform::RowText(9).substr(51, 10), " 9:05:07am");
  EXPECT_EQ(platform::ReadAttr(9, 52), 0x78);
  toolkit::ClockOnOff(0);
  toolkit::ClockOnOff(0);
  EXPECT_EQ(platform::RowText(9).substr(51, 10), std::string(10, ' '));
  // Column 61 is the last of the ten cells; blanking them keeps the clock's attribute.
  EXPECT_EQ(platform::ReadAttr(9, 61), 0x78);
}

TEST_F(Clock, ClockInColumnZeroIsRightAligned) {
  toolkit::ClockSetup(1, 0, 0, 1, 0, 0x07, 1);
  toolkit::ClockOnOff(1);
  // The five characters end in column 80, so they start at offset 75.
  EXPECT_EQ(platform::RowText(1).substr(75), " 9:05");
  toolkit::ClockOnOff(0);
}

}  // namespace
