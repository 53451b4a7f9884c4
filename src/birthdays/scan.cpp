// The birthday scan: one pass over the user file, the listing report, the
// birthday table and a greeting for every greeted user.
#include "birthdays/scan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "birthdays/greeting_rule.h"
#include "birthdays/left_out.h"
#include "birthdays/upcoming.h"
#include "birthdays/user_file.h"
#include "files/text_file.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "screen/pvkbcode.h"
#include "text/daytime.h"
#include "text/mixed.h"
#include "text/number.h"
#include "text/trim.h"
#include "toolkit/toolkit.h"

namespace candela {

namespace {

// The birthday test: the last four characters of the birth date, trimmed,
// against today's month and day, trimmed. Asked of every record, so it makes
// no string.
bool BirthdayToday(std::string_view lastOfBirthDate, std::string_view monthDay) {
  std::string_view last = TrimmedView(lastOfBirthDate);
  // At most four bytes, compared here: a library call for them costs more
  // than the rest of the test.
  if (last.size() != monthDay.size()) return false;
  for (std::size_t i = 0; i < last.size(); ++i) {
    if (last[i] != monthDay[i]) return false;
  }
  return true;
}

bool BirthdayToday(const std::string& birthDate, std::string_view monthDay) {
  std::string_view last = birthDate;
  if (last.size() > 4) last.remove_prefix(last.size() - 4);
  return BirthdayToday(last, monthDay);
}

// What the city's text leaves out: digits, commas, periods (and NULs), by
// byte, one look each.
constexpr std::array<bool, 256> kTakenOutOfCity = [] {
  std::array<bool, 256> taken{};
  for (unsigned char c : std::string_view("0123456789,.\0", 13)) taken[c] = true;
  return taken;
}();

bool TakenOutOfCity(char c) {
  return kTakenOutOfCity[static_cast<unsigned char>(c)];
}

// The decoded city, which the field rule has already trimmed, less its
// digits, commas and periods, added to line trimmed; its length untrimmed,
// which the table's padding counts. Blanks typed before the field's NUL
// padding stay and count, as they do for the name. Written straight into the
// line, so it makes no string of its own.
std::size_t AppendCityText(std::string& line, const std::string& city) {
  const std::size_t from = line.size();
  line.resize(from + city.size());
  char* out = line.data() + from;
  std::size_t n = 0;
  for (char c : city) {
    out[n] = c;
    n += !TakenOutOfCity(c);
  }
  std::string_view text(out, n);
  const std::string_view trimmed = TrimmedView(text);
  if (trimmed.empty()) {
    line.resize(from);
    line += "Not Available";
    return line.size() - from;
  }
  const std::size_t leading = static_cast<std::size_t>(trimmed.data() - out);
  line.resize(from + leading + trimmed.size());
  if (leading > 0) line.erase(from, leading);
  return n;
}

std::string TableLine(const UserRecord& record, std::string_view age, char mark) {
  std::string line;
  line.reserve(96);
  auto blanks = [&line](int n) {
    if (n > 0) line.append(static_cast<std::size_t>(n), ' ');
  };
  line += "  ";
  line += TrimmedView(record.name);
  blanks(33 - static_cast<int>(record.name.size()));
  const std::size_t city = AppendCityText(line, record.city);
  blanks(34 - static_cast<int>(city));
  line += TrimmedView(age);
  line += "  ";
  line += TrimmedView(record.accessLevel);
  line += "  ";
  line += mark;
  return line;
}

// The age text of a birth date on a day whose YYYYMMDD is already read in
// single precision, written into room.
std::string_view AgeTextIn(float today, std::string_view birthDate, char (&room)[32]) {
  // Both numbers are rounded to single precision, then subtracted there.
  float birth = static_cast<float>(ReadNumber(birthDate));
  float difference = today - birth;
  std::size_t size = 0;
  if (difference == std::trunc(difference) && std::fabs(difference) < 1e7f) {
    // A whole number of at most seven digits is written as its digits alone
    // (never "1.99...").
    size = static_cast<std::size_t>(
        std::to_chars(room, room + sizeof room, static_cast<long>(difference)).ptr - room);
  } else {
    int written = std::snprintf(room, sizeof room, "%.7G", static_cast<double>(difference));
    size = std::min(static_cast<std::size_t>(written < 0 ? 0 : written), sizeof room - 1);
    if (std::string_view(room, size).starts_with("1.99")) return "N/A";
  }
  return TrimmedView(std::string_view(room, std::min<std::size_t>(size, 2)));
}

// The scan's progress line: the number and raw name of the record before
// the one being read. A terminal shows at most one frame every 20 ms or so,
// so the line is written only when the last one has been sent, and at the
// end of the scan (never in a headless run); the raw name is decoded only
// then.
struct ProgressLine {
  bool shown = platform::ScreenIsShown();
  std::int64_t owed = 0;  // the record whose line is still to be written, or 0
  RawNameField owedName{};
  RawNameField lastName{};  // the name field of the record just read
  std::string name;
  std::string line;

  ProgressLine() { std::memset(lastName.bytes, ' ', sizeof lastName.bytes); }

  // At the start of record number + 1: the line now owes record number.
  void Advance(std::int64_t number) {
    if (!shown) return;
    owed = number;
    owedName = lastName;
    if (platform::ScreenCaughtUp()) Write();
  }
  void Read(const char* bytes) {
    if (shown) CopyRawName(bytes, lastName);
  }
  void Write() {
    if (owed == 0) return;
    static const std::string kClearedLine(43, ' ');
    DecodeRawName(owedName, name);
    // One hold of the screen for the whole line; the calls below hold it
    // again without waiting.
    std::lock_guard hold(platform::TheScreen().lock);
    toolkit::PrintAt(13, 19, kClearedLine, 0x78);
    platform::MoveCursor(13, 21);
    platform::SetColour(8, 7);
    line = std::to_string(owed);
    line += ".  ";
    line += name;
    platform::WriteText(line);
    platform::NewLine();
    owed = 0;
  }
};

// The scan's two scratch files. Their lines are kept in the scan's output,
// and written in large pieces, not one write per birthday; on every way out
// of the scan that the process can catch (its end, a fatal error, a signal)
// what was written so far reaches the files, so the sysop still finds who was
// listed and greeted before a stop. A dry run opens no file.
struct ScratchFiles {
  ScanOutput& output;
  files::TextWriter report;
  files::TextWriter table;

  ScratchFiles(const std::string& programDir, ScanOutput& output) : output(output) {
    if (output.dryRun) return;
    report = files::CreateTextWriter(programDir + "\\" + kListingReportName);
    table = files::CreateTextWriter(programDir + "\\" + kBirthdayTableName);
  }
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;

  void AddTableLine(std::string line) { Add(table, output.tableLines, std::move(line)); }
  void AddReportLine(std::string line) { Add(report, output.reportLines, std::move(line)); }
  // The scan's end: a failed write is the run's error.
  void Close() {
    if (output.dryRun) return;
    files::CloseTextWriter(report);
    files::CloseTextWriter(table);
  }
  // Any other way out: the error already on its way is the one reported.
  ~ScratchFiles() {
    if (output.dryRun) return;
    for (files::TextWriter* writer : {&table, &report}) {
      try {
        files::FlushTextWriter(*writer);
      } catch (...) {
      }
    }
  }

 private:
  std::string room;  // a line as written, when it has a control byte

  void Add(files::TextWriter& file, std::vector<std::string>& kept, std::string line) {
    kept.push_back(std::move(line));
    // Names and cities come from the user file.
    if (!output.dryRun)
      files::WriteLine(file, platform::ControlsAsQuestionMarks(kept.back(), room));
  }
};

}  // namespace

std::string AgeText(const std::string& todayNumber, const std::string& birthDate) {
  char room[32];
  return std::string(AgeTextIn(static_cast<float>(ReadNumber(todayNumber)), birthDate, room));
}

ScanDay ScanDayOf(const Today& today, const std::string& filter, const LeftOut* leftOut) {
  return ScanDay{today.todayMonth + today.todayDay,
                 today.todayYear + today.todayMonth + today.todayDay,
                 today.todayDay + "-" + today.todayMonth + "-" + today.todayYear, filter, leftOut};
}

ScanDayValues ScanDayValuesOf(const ScanDay& today) {
  return ScanDayValues{static_cast<float>(ReadNumber(today.todayNumber)),
                       GreetingDayOf(today.filter, today.activityText)};
}

RecordOutcome ExamineRecord(const UserRecord& record, const ScanDay& today) {
  RecordOutcome outcome;
  outcome.birthday = BirthdayToday(record.birthDate, TrimmedView(today.monthDay));
  if (!outcome.birthday) return outcome;
  return ExamineRecord(record, today, ScanDayValuesOf(today));
}

RecordOutcome ExamineRecord(const UserRecord& record, const ScanDay& today,
                            const ScanDayValues& values) {
  RecordOutcome outcome;
  // Only a birthday user's values are ever seen, so nobody else's are worked out.
  outcome.birthday = BirthdayToday(record.birthDate, TrimmedView(today.monthDay));
  if (!outcome.birthday) return outcome;
  char room[32];
  const std::string_view age = AgeTextIn(values.todayNumber, record.birthDate, room);
  outcome.greeted = GreetedOn(record, values.greeting);
  if (outcome.greeted && today.leftOut != nullptr && IsLeftOut(*today.leftOut, record.name)) {
    outcome.greeted = false;
    outcome.leftOut = true;
  }
  outcome.tableLine = TableLine(record, age, outcome.greeted ? 'Y' : 'N');
  if (outcome.greeted) outcome.name = TrimmedView(record.name);
  return outcome;
}

void ScanBirthdays(const ScanPlaces& places, const Today& today, const std::string& filter,
                   ScanOutput& output) {
  platform::ShowCursor(false);
  DrawWindow(12, 18, 14, 62, 8, 7, 0, 8, -1, -1, "");

  UserFile users;
  OpenUserFile(users, places.hostDir);
  ScratchFiles scratch(places.programDir, output);
  const std::int64_t count = UserRecordCount(users);

  // The day is the run's, for every record: a scan that passes midnight
  // still looks for the day it began for.
  const ScanDay day = ScanDayOf(today, filter, places.leftOut);
  const ScanDayValues values = ScanDayValuesOf(day);
  const std::string monthDay = Trim(day.monthDay);
  UserRecord record;
  ProgressLine progress;
  // With no progress line to show and no coming birthdays to note, the
  // records that are surely no birthday of today go by a block at a time.
  const bool passOver = !progress.shown && output.upcoming == nullptr;
  for (std::int64_t r = 2; r <= count; ++r) {
    platform::CheckSignal();
    if (passOver) {
      r = PassOverSurelyNot(users, r, count, monthDay);
      if (r > count) break;
    }
    progress.Advance(r - 1);
    // Most records are not today's birthdays: of those only the end of the
    // birth date (and the name field, for the progress line) is ever used.
    const char* bytes = UserRecordBytes(users, r);
    progress.Read(bytes);
    if (output.upcoming != nullptr) {
      // The coming-birthdays bulletin's users, from the same records: it
      // needs every birth date decoded.
      DecodeBirthDate(bytes, record);
      NoteComingBirthday(*output.upcoming, bytes, record.birthDate);
      if (!BirthdayToday(record.birthDate, monthDay)) continue;
    } else {
      if (BirthDateSurelyDoesNotEndIn(bytes, monthDay)) continue;
      char last[4];
      if (!BirthdayToday(LastOfBirthDate(bytes, last), monthDay)) continue;
    }
    DecodeUserFields(bytes, record);
    RecordOutcome outcome = ExamineRecord(record, day, values);
    scratch.AddTableLine(std::move(outcome.tableLine));
    if (outcome.greeted) scratch.AddReportLine(std::move(outcome.name));
  }

  progress.Write();
  CloseUserFile(users);
  scratch.Close();
  platform::SetColour(15, 0);
}

}  // namespace candela
