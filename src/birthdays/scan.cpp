// The birthday scan: one pass over the user file, the listing report, the
// birthday table and a greeting for every greeted user.
#include "birthdays/scan.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "birthdays/greeting_rule.h"
#include "birthdays/upcoming.h"
#include "birthdays/user_file.h"
#include "messages/post.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "platform/time.h"
#include "screen/pvkbcode.h"
#include "text/daytime.h"
#include "text/mixed.h"
#include "text/number.h"
#include "text/trim.h"
#include "toolkit/toolkit.h"

namespace candela {

namespace {

std::string Left(const std::string& text, std::size_t n) {
  return text.substr(0, n);
}

std::string Right(const std::string& text, std::size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

// The birthday test: the last four characters of the birth date, trimmed,
// against today's month and day, trimmed. Asked of every record, so it makes
// no string.
bool BirthdayToday(const std::string& birthDate, std::string_view monthDay) {
  std::string_view last = birthDate;
  if (last.size() > 4) last.remove_prefix(last.size() - 4);
  return TrimmedView(last) == monthDay;
}

std::string Blanks(int n) {
  return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : "";
}

// The decoded city, which the field rule has already trimmed, less its
// digits, commas and periods. Blanks typed before the field's NUL padding stay
// and count for the table's padding, as they do for the name.
std::string CityText(const std::string& city) {
  std::string text = city;
  toolkit::StripChars(text, std::string("1234567890,.") + '\0');
  return Trim(text).empty() ? "Not Available" : text;
}

std::string TableLine(const std::string& name, const std::string& city, const std::string& age,
                      const std::string& level, const std::string& mark) {
  return "  " + Trim(name) + Blanks(33 - static_cast<int>(name.size())) + Trim(city) +
         Blanks(34 - static_cast<int>(city.size())) + Trim(age) + "  " + Trim(level) + "  " + mark;
}

// Shown for every record: the line is built in one string that keeps its
// room from one record to the next.
void ShowProgress(std::int64_t number, const std::string& rawName, std::string& line) {
  static const std::string kClearedLine(43, ' ');
  // One hold of the screen for the whole line; the calls below hold it again
  // without waiting.
  std::lock_guard hold(platform::TheScreen().lock);
  toolkit::PrintAt(13, 19, kClearedLine, 0x78);
  platform::MoveCursor(13, 21);
  platform::SetColour(8, 7);
  line = std::to_string(number);
  line += ".  ";
  line += rawName;
  platform::WriteText(line);
  platform::NewLine();
}

void Greet(const ScanPlaces& places, ScanOutput& output, float& messageNumber,
           const std::string& greetingArea, const std::string& sender, const std::string& name) {
  MessageToPost post;
  post.kind = MessageKind::kGreeting;
  post.area = greetingArea;
  post.recipient = name;
  // The sysop's name comes from the node list, which arrives from the network.
  post.sender = platform::ControlsAsQuestionMarks(Trim(sender));
  post.subject = "Happy Birthday";
  post.date = MessageDate();
  post.versionText = places.versionText;
  post.todayLong = places.todayLong;
  post.boardName = places.boardName;
  if (output.dryRun) {
    CountMessage(output.posts, messageNumber, post);
  } else {
    PostMessage(messageNumber, post);
  }
}

// A scratch file's line: on disk at once, so that if the run stops later the
// sysop still finds who was listed and greeted before it; in a dry run, kept.
void AddScratchLine(const ScanOutput& output, platform::TextWriter& file,
                    std::vector<std::string>& kept, const std::string& line) {
  if (output.dryRun) {
    kept.push_back(line);
    return;
  }
  platform::WriteLine(file, line);
  platform::FlushTextWriter(file);
}

}  // namespace

MessageDateText MessageDate() {
  platform::DateTime now = platform::Now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.month % 100, now.day % 100,
                now.year % 10000);
  std::string mmddyyyy = text;
  MessageDateText result;
  result.dateText = (mmddyyyy[0] == '0' ? " " : mmddyyyy.substr(0, 1)) + mmddyyyy.substr(1, 5) +
                    Right(mmddyyyy, 2);
  toolkit::Registers in, out;
  in.ax = 0x2A00;
  toolkit::DosCall(0x21, in, out);
  result.weekdayCode = static_cast<char>((out.ax & 0xFF) + 1);
  return result;
}

std::string AgeText(const std::string& todayNumber, const std::string& birthDate) {
  // Both numbers are rounded to single precision, then subtracted there.
  float today = static_cast<float>(ReadNumber(todayNumber));
  float birth = static_cast<float>(ReadNumber(birthDate));
  float difference = today - birth;
  char text[32];
  std::snprintf(text, sizeof text, "%.7G", static_cast<double>(difference));
  std::string written = text;
  if (written.rfind("1.99", 0) == 0) return "N/A";
  return Trim(Left(written, 2));
}

RecordOutcome ExamineRecord(const UserRecord& record, const ScanDay& today) {
  RecordOutcome outcome;
  // Only a birthday user's values are ever seen, so nobody else's are worked out.
  const std::string monthDay = today.month + today.day;
  outcome.birthday = BirthdayToday(record.birthDate, TrimmedView(monthDay));
  if (!outcome.birthday) return outcome;
  std::string age = AgeText(today.year + today.month + today.day, record.birthDate);
  std::string city = CityText(record.city);
  std::string todayText = today.day + "-" + today.month + "-" + std::to_string(today.activityYear);
  outcome.greeted = GreetedOn(record, today.filter, todayText);
  outcome.tableLine = platform::ControlsAsQuestionMarks(
      TableLine(record.name, city, age, record.accessLevel, outcome.greeted ? "Y" : "N"));
  if (outcome.greeted) outcome.name = Trim(record.name);
  return outcome;
}

void ScanBirthdays(const ScanPlaces& places, float& messageNumber, const std::string& greetingArea,
                   const std::string& sender, const std::string& filter, const std::string& day,
                   const std::string& month, const std::string& year) {
  ScanOutput board;
  ScanBirthdays(places, board, messageNumber, greetingArea, sender, filter, day, month, year);
}

void ScanBirthdays(const ScanPlaces& places, ScanOutput& output, float& messageNumber,
                   const std::string& greetingArea, const std::string& sender,
                   const std::string& filter, const std::string& day, const std::string& month,
                   const std::string& year) {
  platform::ShowCursor(false);
  DrawWindow(12, 18, 14, 62, 8, 7, 0, 8, -1, -1, "");

  UserFile users;
  OpenUserFile(users, places.hostDir);
  platform::TextWriter report, table;
  if (!output.dryRun) {
    report = platform::CreateTextWriter(places.programDir + "\\" + kListingReportName);
    table = platform::CreateTextWriter(places.programDir + "\\" + kBirthdayTableName);
  }
  const std::int64_t count = UserRecordCount(users);

  ScanDay today{day, month, year, filter, 0};
  const std::string monthDay = Trim(month + day);
  UserRecord record;
  std::string previousRawName;
  std::string progressLine;
  const bool showProgress = platform::ScreenIsShown();
  for (std::int64_t r = 2; r <= count; ++r) {
    platform::CheckSignal();
    // The progress line is the bulk of a headless run's work, for nobody to see.
    if (showProgress) ShowProgress(r - 1, previousRawName, progressLine);
    // Most records are not today's birthdays: of those only the raw name and
    // the birth date are ever used.
    const char* bytes = UserRecordBytes(users, r);
    DecodeRawNameAndBirthDate(bytes, record);
    previousRawName = record.rawName;
    // The coming-birthdays bulletin's users, from the same records.
    if (output.upcoming != nullptr) NoteComingBirthday(*output.upcoming, bytes, record.birthDate);
    if (!BirthdayToday(record.birthDate, monthDay)) continue;
    DecodeUserRecord(bytes, record);
    // The activity test takes the year from the clock at each birthday
    // record, as a run that passes New Year's midnight would see it; no other
    // record is tested for activity.
    today.activityYear = platform::Now().year;
    RecordOutcome outcome = ExamineRecord(record, today);
    AddScratchLine(output, table, output.tableLines, outcome.tableLine);
    if (!outcome.greeted) continue;
    AddScratchLine(output, report, output.reportLines,
                   platform::ControlsAsQuestionMarks(outcome.name));
    // With no greeting area there is nowhere to post: the bulletins still name the user.
    if (!greetingArea.empty()) {
      Greet(places, output, messageNumber, greetingArea, sender, outcome.name);
    }
  }

  CloseUserFile(users);
  if (!output.dryRun) {
    platform::CloseTextWriter(report);
    platform::CloseTextWriter(table);
  }
  platform::SetColour(15, 0);
}

}  // namespace candela
