// The birthday scan and the message date.
#pragma once

#include <string>
#include <vector>

#include "messages/counted_posts.h"
#include "messages/post.h"

namespace candela {

// The scan's two scratch files in the program's directory: the listing
// report (the greeted users' names) and the birthday table.
inline const std::string kListingReportName = "candela.rpt";
inline const std::string kBirthdayTableName = "msg2sys.lst";

// Today's message date text and weekday code, for a message header.
MessageDateText MessageDate();

// The run's values that the scan reads besides its arguments.
struct ScanPlaces {
  std::string hostDir;     // where the user file is
  std::string programDir;  // where the scratch files go
  // What every greeting prints.
  std::string versionText;
  std::string todayLong;
  std::string boardName;
};

struct UpcomingScan;

// Where the scan's results go. The nightly run writes them to the board: the
// two scratch files, as a record of the run, and the greetings. The scratch
// files' lines are also kept here, whence the bulletins and the listing take
// them: what the run made is never read back from a file. A dry run writes
// nothing, and each post only takes the number it would get (the listing
// after the scan counts on in the same posts).
struct ScanOutput {
  bool dryRun = false;
  std::vector<std::string> reportLines;  // the listing report
  std::vector<std::string> tableLines;   // the birthday table
  CountedPosts posts;
  // The coming days' birthdays, noted from the same records when asked for.
  UpcomingScan* upcoming = nullptr;
};

// Reads the user file, writes the listing report and the birthday table, and
// posts a greeting to every greeted user; messageNumber follows the posts.
void ScanBirthdays(const ScanPlaces& places, float& messageNumber, const std::string& greetingArea,
                   const std::string& sender, const std::string& filter, const std::string& day,
                   const std::string& month, const std::string& year);
// The same with the results going where output says.
void ScanBirthdays(const ScanPlaces& places, ScanOutput& output, float& messageNumber,
                   const std::string& greetingArea, const std::string& sender,
                   const std::string& filter, const std::string& day, const std::string& month,
                   const std::string& year);

struct UserRecord;

// The day a scan looks for, and its greeting filter.
struct ScanDay {
  std::string day, month, year;  // two, two and four digits
  std::string filter;
  int activityYear = 0;  // the clock's year, for the activity test
};

// What the scan makes of one user record.
struct RecordOutcome {
  bool birthday = false;
  bool greeted = false;
  std::string tableLine;  // the birthday table's line, for a birthday user
  std::string name;       // the trimmed name, for a greeted user
};

RecordOutcome ExamineRecord(const UserRecord& record, const ScanDay& today);

// The age text of a birth date on a day given as YYYYMMDD.
std::string AgeText(const std::string& todayNumber, const std::string& birthDate);

}  // namespace candela
