// The birthday scan.
#pragma once

#include <string>
#include <vector>

#include "birthdays/greeting_rule.h"
#include "text/today.h"

namespace candela {

// The scan's two scratch files in the program's directory: the listing
// report (the greeted users' names) and the birthday table.
inline const std::string kListingReportName = "candela.rpt";
inline const std::string kBirthdayTableName = "msg2sys.lst";

struct LeftOut;

// The run's values that the scan reads besides the day and the filter.
struct ScanPlaces {
  std::string hostDir;     // where the user file is
  std::string programDir;  // where the scratch files go
  // The users candela.skip leaves out, or none.
  const LeftOut* leftOut = nullptr;
};

struct UpcomingScan;

// What the scan found, in file order: the listing report's lines (the
// greeted users' names, trimmed) and the birthday table's lines, as they
// come from the user file. The nightly run also writes them to the two
// scratch files, as a record of the run (there, as everywhere CANDELA writes
// them, a byte below 20h is "?"); the bulletins, the greetings and the
// listing take them from here, never from those files. A dry run writes
// nothing.
struct ScanOutput {
  bool dryRun = false;
  std::vector<std::string> reportLines;  // the listing report: the users to greet
  std::vector<std::string> tableLines;   // the birthday table
  // The coming days' birthdays, noted from the same records when asked for.
  UpcomingScan* upcoming = nullptr;
};

// Reads the user file and finds today's birthdays and whom to greet, as the
// greeting filter and the users' activity decide, showing its progress.
void ScanBirthdays(const ScanPlaces& places, const Today& today, const std::string& filter,
                   ScanOutput& output);

struct UserRecord;

// The day a scan looks for, in the forms its tests take, and its filter.
struct ScanDay {
  std::string monthDay;      // MMDD, the birthday test's
  std::string todayNumber;   // YYYYMMDD, from which ages are worked out
  std::string activityText;  // DD-MM-YYYY, the day the activity test counts to
  std::string filter;
  const LeftOut* leftOut = nullptr;  // the users never greeted, or none
};

// The day, the filter and the users left out (or none).
ScanDay ScanDayOf(const Today& today, const std::string& filter, const LeftOut* leftOut = nullptr);

// What the scan makes of one user record.
struct RecordOutcome {
  bool birthday = false;
  bool greeted = false;
  // A birthday user whom the filter and the activity would greet, and
  // candela.skip leaves out: the table marks the user as not greeted.
  bool leftOut = false;
  std::string tableLine;  // the birthday table's line, for a birthday user
  std::string name;       // the trimmed name, for a greeted user
};

RecordOutcome ExamineRecord(const UserRecord& record, const ScanDay& today);

// What the day's texts give, worked out once for every record of a scan.
struct ScanDayValues {
  float todayNumber = 0;  // todayNumber read, in single precision as ages are worked out
  GreetingDay greeting;   // the filter and the activity test's day
};

ScanDayValues ScanDayValuesOf(const ScanDay& today);
// The same, on the day's values worked out from today.
RecordOutcome ExamineRecord(const UserRecord& record, const ScanDay& today,
                            const ScanDayValues& values);

// The age text of a birth date on a day given as YYYYMMDD.
std::string AgeText(const std::string& todayNumber, const std::string& birthDate);

}  // namespace candela
