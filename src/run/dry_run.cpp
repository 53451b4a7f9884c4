/*
 * Prints a dry run's own lines as plain output, each block gathered into one text and converted
 * from code page 437 to UTF-8 before it is written.
 */
#include "run/dry_run.h"

#include "platform/cp437.h"
#include "platform/plain_text.h"
#include "run/upcoming_bulletin.h"
#include "text/trim.h"

namespace candela {

void AnnounceDryRun() {
  platform::WritePlainOutput("Dry run: nothing is written\n");
}

void ShowBirthdayTable(const ScanOutput& output) {
  std::string text = "Birthdays today:\n";
  // As the listing carries them: a byte below 20h is "?".
  for (const std::string& line : output.tableLines)
    text += platform::Cp437ToUtf8(platform::ControlsAsQuestionMarks(line)) + "\n";
  platform::WritePlainOutput(text);
}

void ShowComingBirthdays(const UpcomingScan& upcoming) {
  std::string text = "Birthdays in the next " + std::to_string(upcoming.days.size()) + " days:\n";
  // The plain form of the bulletin's body is used, and the blanks at its line ends are dropped.
  for (const std::string& line : ComingBulletinBody(upcoming).plain) {
    text += platform::Cp437ToUtf8(TrimRight(line)) + "\n";
  }
  platform::WritePlainOutput(text);
}

}  // namespace candela
