// What the board makers share: the civil calendar, the text and record
// formats of a board's files, its message areas, and the checking and making
// of the board directory with the settings printed for it. Each maker keeps
// its own users, messages and counts.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "birthdays/user_file.h"
#include "files/file.h"
#include "messages/base.h"
#include "platform/calendar.h"
#include "platform/time.h"

namespace board_kit {

// ---------------------------------------------------------------- calendar

// A day of the calendar, as the platform keeps it.
using Date = platform::CalendarDay;

using platform::AddDays;

// 0 = Sunday ... 6 = Saturday.
inline int Weekday(const Date& date) {
  return platform::WeekdayOf(date);
}

using platform::IsLeapYear;

inline Date Today() {
  platform::DateTime now = platform::Now();
  return Date{now.year, now.month, now.day};
}

// A birthday on today's day in the given year; a 29 February birthday needs a leap year.
inline Date BirthdayToday(const Date& today, int year) {
  if (today.month == 2 && today.day == 29) {
    while (!IsLeapYear(year)) --year;
  }
  return Date{year, today.month, today.day};
}

// A birthday in the given year on the day so many days after today, never on
// today's day itself.
inline Date BirthdayAway(const Date& today, int days, int year) {
  Date day = AddDays(today, days);
  Date birth{year, day.month, day.day};
  if (birth.month == 2 && birth.day == 29 && !IsLeapYear(birth.year)) birth.day = 28;
  if (birth.month == today.month && birth.day == today.day) birth.day = birth.day == 1 ? 2 : 1;
  return birth;
}

// ---------------------------------------------------------------- text

// The lines, each ended with CR LF.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The text cut or padded with blanks to exactly width characters.
inline std::string Column(const std::string& text, std::size_t width) {
  std::string cell = text.substr(0, width);
  cell.resize(width, ' ');
  return cell;
}

inline std::string Digits(int value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

// "YYYYMMDD", as the user file keeps dates.
inline std::string CompactDate(const Date& date) {
  return Digits(date.year, 4) + Digits(date.month, 2) + Digits(date.day, 2);
}

// "MM-DD-YY", the month's leading zero written as a blank.
inline std::string HeaderDate(const Date& date) {
  std::string text =
      Digits(date.month, 2) + "-" + Digits(date.day, 2) + "-" + Digits(date.year % 100, 2);
  if (text[0] == '0') text[0] = ' ';
  return text;
}

// "DD/MM/YYYY", for the makers' own summary line.
inline std::string ShownDate(const Date& date) {
  return Digits(date.day, 2) + "/" + Digits(date.month, 2) + "/" + Digits(date.year, 4);
}

// The value as one shell word: quoted unless it is plainly safe.
inline std::string ShellWord(const std::string& value) {
  bool safe = !value.empty();
  for (char c : value) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '.' || c == '_' || c == '-' || c == '+' || c == ',' || c == ':';
    safe = safe && plain;
  }
  if (safe) return value;
  std::string quoted = "'";
  for (char c : value) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// ---------------------------------------------------------------- board files

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
  files::File file = files::OpenFile(path, files::OpenMode::kCreate);
  files::WriteAt(file, 0, bytes);
  files::CloseFile(file);
}

// One node-list line: address in columns 1-7, place in 9-41, board name in
// 42-61 (column 62 is blank, so the name stops there) and sysop in 63-80.
inline std::string NodeLine(const std::string& address, const std::string& place,
                            const std::string& board, const std::string& sysop,
                            const std::string& phone) {
  return Column(address, 8) + Column(place, 33) + Column(board, 20) + " " + Column(sysop, 18) +
         " " + phone;
}

using candela::kUserRecordSize;

// Appends a 512-byte user record: the fields CANDELA reads, NUL everywhere else.
inline void AppendUserRecord(std::string& bytes, const std::string& name,
                             const std::string& activityDate, const std::string& city,
                             const std::string& level, const std::string& birthDate) {
  candela::UserRecord record;
  record.name = name;
  record.activityDate = activityDate;
  record.city = city;
  record.accessLevel = level;
  record.birthDate = birthDate;
  bytes += candela::EncodeUserRecord(record);
}

// ---------------------------------------------------------------- message areas

struct AreaMessage {
  std::string sender;
  std::string recipient;
  std::string subject;
  int daysAgo;  // posted so many days before today, at hour:minute
  int hour;
  int minute;
  std::vector<std::string> body;
};

// An area: MESSAGE.CTL with a header per message, numbered from 1, and the
// texts in GTMSGS, ten to a file; the last text file ends with a 1Ah mark.
inline void MakeArea(const std::string& area, const std::vector<AreaMessage>& messages,
                     const Date& today) {
  std::string control;
  std::vector<std::pair<std::string, std::string>> textFiles;  // name, bytes
  int number = 0;
  for (const AreaMessage& message : messages) {
    ++number;
    Date posted = AddDays(today, -message.daysAgo);
    candela::HeaderRecord header;
    header.number = number;
    header.sender = message.sender;
    header.recipient = message.recipient;
    header.subject = message.subject;
    header.date = HeaderDate(posted);
    header.time = candela::PostingTime(message.hour, message.minute);
    header.weekday = Weekday(posted) + 1;
    control += candela::EncodeHeaderRecord(header);

    std::string name = candela::TextFileName(number);
    if (textFiles.empty() || textFiles.back().first != name) textFiles.push_back({name, ""});
    std::vector<std::string> text = {candela::OpeningLine(number)};
    text.insert(text.end(), message.body.begin(), message.body.end());
    textFiles.back().second += Lines(text);
  }
  if (!textFiles.empty()) textFiles.back().second += '\x1A';

  WriteWholeFile(candela::ControlFilePath(area), control);
  for (const auto& [name, bytes] : textFiles) {
    WriteWholeFile(candela::TextFilePath(area, name), bytes);
  }
}

// ---------------------------------------------------------------- the board

// The board's layout: the host's files in ROOT/gt, CANDELA's own directory
// ROOT/candela, two message areas under ROOT/msgs and the bulletins in
// ROOT/bulletins.
struct BoardDirs {
  std::string root, host, program, sysopArea, generalArea, bulletins;
};

// candela.cfg: the two areas, the bulletin directory and name, and the filter.
inline std::string ProgramConfiguration(const BoardDirs& dirs, const std::string& bulletinName,
                                        const std::string& filter) {
  return Lines({dirs.sysopArea, dirs.generalArea, dirs.bulletins, bulletinName, filter});
}

// Why the board cannot be made at root, or "" when it can. Board paths are read
// the DOS way, where a backslash separates directories; gt.cnf and candela.cfg
// hold them as lines, which a control character would break and whose trailing
// blanks are trimmed. Anything else (blanks inside, quotes, bytes above 7Fh)
// the board holds as it is, and ShellWord quotes it for the shell.
inline std::string PathProblem(const std::string& root) {
  if (root.find('\\') != std::string::npos) return root + ": a backslash cannot be in the path";
  for (char c : root) {
    if (static_cast<unsigned char>(c) < 0x20) return "a control character cannot be in the path";
  }
  if (!root.empty() && root.back() == ' ') return "'" + root + "': a blank cannot end the path";
  return "";
}

// Checks that the directory named by arg can take a board (it is missing or
// empty) and makes the board's directories in it. Returns why it cannot, or ""
// with dirs filled in.
inline std::string MakeBoardDirs(const std::string& arg, BoardDirs& dirs) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path dir = fs::absolute(arg, error).lexically_normal();
  if (error) return arg + ": " + error.message();
  if (dir.has_relative_path() && dir.filename().empty()) dir = dir.parent_path();
  std::string root = dir.string();
  std::string problem = PathProblem(root);
  if (!problem.empty()) return problem;
  if (fs::exists(dir, error)) {
    if (!fs::is_directory(dir, error)) return root + " exists and is not a directory";
    if (!fs::is_empty(dir, error) || error) return root + " is not empty; refusing to overwrite it";
  }
  // Made as a sysop's board is: only its owner writes its files, and the
  // program's own directory is private, as a run requires.
  ::umask(022);
  dirs = BoardDirs{root,
                   root + "/gt",
                   root + "/candela",
                   root + "/msgs/sysop",
                   root + "/msgs/general",
                   root + "/bulletins"};
  for (const std::string& made : {dirs.host, dirs.program, dirs.sysopArea + "/GTMSGS",
                                  dirs.generalArea + "/GTMSGS", dirs.bulletins}) {
    fs::create_directories(made, error);
    if (error) return made + ": " + error.message();
  }
  return "";
}

// The two settings that point CANDELA at the board, ready for eval.
inline void PrintSettings(const BoardDirs& dirs) {
  std::printf("export GTPATH=%s\nexport PVKPATH=%s\n", ShellWord(dirs.host).c_str(),
              ShellWord(dirs.program).c_str());
}

inline int Fail(const char* maker, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", maker, message.c_str());
  return 1;
}

}  // namespace board_kit
