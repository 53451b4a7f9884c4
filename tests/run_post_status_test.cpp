// The status lines of posts, on the screen and in the log.
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/screen.h"
#include "run/post_status.h"
#include "test_support.h"

namespace {

TEST(PostStatus, TheLineIsCentredOnColumnForty) {
  testing_support::PinMoment(2026, 3, 5);
  platform::PutText(16, 1, std::string(80, 'x'), 0x07);
  candela::PrintPostStatus({7, "Ten Chars!", false});
  // 28 characters from column 40 - 14 = 26; the old line is blanked from column 20 to 61.
  EXPECT_EQ(platform::RowText(16), std::string(19, 'x') + std::string(6, ' ') +
                                       "Writing Msg #7 To Ten Chars!" + std::string(8, ' ') +
                                       std::string(19, 'x'));
  EXPECT_EQ(platform::ReadAttr(16, 26), 0x78);
  candela::PrintPostStatus({123, "Jane Citizen", true});
  EXPECT_EQ(platform::RowText(16).substr(19, 42), " Posted before: Msg #123 To Jane Citizen  ");
}

// The whole screen, characters and colours.
std::string ScreenCells() {
  std::string cells;
  for (int row = 1; row <= platform::kRows; ++row) {
    for (int col = 1; col <= platform::kCols; ++col) {
      const platform::Cell cell = platform::ReadCell(row, col);
      cells += static_cast<char>(cell.ch);
      cells += static_cast<char>(cell.attr);
    }
  }
  return cells;
}

// Lines shown together leave the screen and the log as lines shown one by
// one, though a line the next one covers is never drawn.
TEST(PostStatus, LinesShownTogetherAreTheLinesShownOneByOne) {
  std::vector<candela::PostStatus> statuses;
  for (int i = 0; i < 21; ++i) {
    // Some names long enough that their line reaches past what the next line clears first.
    statuses.push_back(
        {42 + i, "USER " + std::to_string(i) + (i % 3 == 1 ? std::string(20 + i % 7, 'X') : ""),
         i % 5 == 0});
  }
  testing_support::PinMoment(2026, 3, 5);
  for (const candela::PostStatus& status : statuses) candela::ShowPostStatuses({status});
  const std::string oneByOne = ScreenCells();
  const std::vector<std::string> oneByOneLines = platform::TheControls().echoed;
  testing_support::PinMoment(2026, 3, 5);
  candela::ShowPostStatuses(statuses);
  EXPECT_EQ(ScreenCells(), oneByOne);
  EXPECT_EQ(platform::TheControls().echoed, oneByOneLines);
  ASSERT_EQ(oneByOneLines.size(), 21u);
  EXPECT_EQ(oneByOneLines[5], "Posted before: Msg #47 To USER 5");
}

}  // namespace
