// The run's date values and its status line.
#include <gtest/gtest.h>

#include "messages/post.h"
#include "platform/screen.h"
#include "run/candela.h"
#include "test_support.h"

namespace {

TEST(RunSettings, DateValuesOfTheDay) {
  struct Case {
    int year, month, day;
    std::string shortDate, longDate, year2, year4;
  } cases[] = {{1995, 3, 5, "05/03/95", "Sunday, 5th March 1995", "95", "1995"},
               {2026, 3, 5, "05/03/26", "Thursday, 5th March 2026", "26", "2026"},
               {2026, 12, 23, "23/12/26", "Wednesday, 23rd December 2026", "26", "2026"}};
  for (const Case& c : cases) {
    testing_support::PinMoment(c.year, c.month, c.day);
    candela::RunSettings settings;
    candela::SetDateValues(settings);
    EXPECT_EQ(settings.todayShort, c.shortDate);
    EXPECT_EQ(settings.todayYear2, c.year2);
    EXPECT_EQ(settings.todayYear, c.year4);
    EXPECT_EQ(settings.todayLong, c.longDate);
  }
}

TEST(RunSettings, VersionAndStatusColour) {
  testing_support::PinMoment(2026, 3, 5);
  candela::RunSettings settings;
  candela::SetDateValues(settings);
  EXPECT_EQ(settings.versionText, std::string("\x31\x2E\x30\x34\xE1"));
  EXPECT_EQ(settings.statusAttr, 0x78);
}

TEST(RunSettings, StatusLineIsCentredOnColumnForty) {
  testing_support::PinMoment(2026, 3, 5);
  candela::RunSettings settings;
  candela::SetDateValues(settings);
  settings.messageNumber = 7;
  platform::PutText(16, 1, std::string(80, 'x'), 0x07);
  candela::ShowPostStatus(settings.messageNumber, "Ten Chars!");
  // 28 characters from column 40 - 14 = 26; the old line is blanked from column 20 to 61.
  std::string row = platform::RowText(16);
  EXPECT_EQ(row, std::string(19, 'x') + std::string(6, ' ') + "Writing Msg #7 To Ten Chars!" +
                     std::string(8, ' ') + std::string(19, 'x'));
  EXPECT_EQ(platform::ReadAttr(16, 26), 0x78);
}

}  // namespace
