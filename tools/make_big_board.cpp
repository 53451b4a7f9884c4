// make_big_board DIR RECORDS [EVERY]: makes a board for today in DIR (new or
// empty) whose user file holds RECORDS records, for measuring a run: one user
// in EVERY (100 unless given) has a birthday today, and half of those are to
// be greeted (the other half are either long inactive or have a level outside
// the filter).
// The layout is the sample board's: the host's files in DIR/gt, CANDELA's own
// directory DIR/candela, two message areas with a few earlier messages under
// DIR/msgs, and an empty bulletin directory DIR/bulletins. Standard output
// gets the two variables that point CANDELA at the board, ready for eval.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "messages/base.h"
#include "platform/files.h"
#include "platform/time.h"
#include "sample_calendar.h"

namespace {

using sample::AddDays;
using sample::Date;

const std::string kSysopName = "Stan Hargreaves";
const std::string kBulletinName = "birthday";
const std::string kFilter = "10 20 30";

constexpr int kUserRecordSize = 512;
// The user file is written in pieces of this many records, so that the
// maker's own memory stays small whatever the count.
constexpr int kRecordsPerWrite = 2048;

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Digits(int value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string CompactDate(const Date& date) {
  return Digits(date.year, 4) + Digits(date.month, 2) + Digits(date.day, 2);
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  platform::File file = platform::OpenFile(path, platform::OpenMode::kCreate);
  platform::WriteAt(file, 0, bytes);
  platform::CloseFile(file);
}

// ---------------------------------------------------------------- users

const char* const kFirstNames[] = {
    "JANE",   "robert", "Wei",     "PETER", "Sarah", "kylie",  "Margaret", "DAVID",
    "liam",   "Chloe",  "AHMED",   "emma",  "Jack",  "OLIVIA", "noah",     "Isabella",
    "THOMAS", "grace",  "William", "MIA",   "james", "Sophie", "LUCAS",    "hannah",
};
const char* const kLastNames[] = {
    "CITIZEN",  "o'brien-smith", "Zhang",  "NGUYEN", "thompson", "Anderson", "OLSEN",
    "mckenzie", "Murphy",        "MARTIN", "hassan", "Wilson",   "TAYLOR",   "brown",
    "White",    "ROSSI",         "kelly",  "Lee",    "HARRIS",   "clarke",   "Walker",
};
const char* const kCities[] = {
    "Sydney, NSW 2000",
    "Melbourne, VIC 3000",
    "Brisbane, QLD 4000",
    "Perth, WA 6000",
    "Adelaide, SA 5000",
    "Hobart, TAS 7000",
    "Darwin, NT 0800",
    "Canberra, ACT 2600",
    "Newcastle, NSW 2300",
    "Geelong, VIC 3220",
    "2650",
    "",
};
const char* const kLevels[] = {"99", "30", "20", "10", "20", "30", "50", "10", ""};

template <typename T, std::size_t N>
const char* Pick(const T (&list)[N], long index) {
  return list[static_cast<std::size_t>(index) % N];
}

void PutField(char* record, std::size_t at, std::size_t width, const std::string& text) {
  text.copy(record + at, text.size() < width ? text.size() : width);
}

// A 512-byte record: the fields CANDELA reads, NUL everywhere else.
void PutUserRecord(std::string& bytes, const std::string& name, const std::string& activityDate,
                   const std::string& city, const std::string& level,
                   const std::string& birthDate) {
  std::size_t start = bytes.size();
  bytes.resize(start + kUserRecordSize, '\0');
  char* record = bytes.data() + start;
  PutField(record, 1, 31, name);
  PutField(record, 47, 9, activityDate);
  PutField(record, 104, 31, city);
  PutField(record, 177, 4, level);
  PutField(record, 368, 9, birthDate);
}

// A birthday on today's day in the given year; a 29 February birthday needs a leap year.
Date BirthdayToday(const Date& today, int year) {
  if (today.month == 2 && today.day == 29) {
    while (!sample::IsLeapYear(year)) --year;
  }
  return Date{year, today.month, today.day};
}

// A birthday between a day and a year away from today, never today itself.
Date OtherBirthday(const Date& today, long index) {
  Date day = AddDays(today, 1 + static_cast<int>((index * 53) % 363));
  Date birth{1940 + static_cast<int>((index * 17) % 65), day.month, day.day};
  if (birth.month == 2 && birth.day == 29 && !sample::IsLeapYear(birth.year)) birth.day = 28;
  if (birth.month == today.month && birth.day == today.day) birth.day = birth.day == 1 ? 2 : 1;
  return birth;
}

struct Counts {
  long birthdays = 0;
  long greeted = 0;
};

// Record r (from 2) of the user file. One user in every has a birthday today;
// of those, every other one is greeted, and the rest alternate between a last
// call 200 days ago and a level outside the filter.
void PutUser(std::string& bytes, const Date& today, long r, long every, Counts& counts) {
  std::string name =
      std::string(Pick(kFirstNames, r)) + " " + Pick(kLastNames, r / 7) + " " + std::to_string(r);
  std::string city = Pick(kCities, r / 3);
  if (r % every != 0) {
    int daysAgo = static_cast<int>((r * 13) % 400);
    PutUserRecord(bytes, name, CompactDate(AddDays(today, -daysAgo)), city, Pick(kLevels, r),
                  CompactDate(OtherBirthday(today, r)));
    return;
  }
  long nth = r / every;
  ++counts.birthdays;
  std::string birthDate = CompactDate(BirthdayToday(today, 1930 + static_cast<int>(nth % 70)));
  std::string level = nth % 3 == 0 ? "10" : nth % 3 == 1 ? "20" : "30";
  int daysAgo = static_cast<int>(nth % 150);
  if (nth % 2 == 0) {
    ++counts.greeted;
  } else if (nth % 4 == 1) {
    daysAgo = 200;
  } else {
    level = "50";
  }
  PutUserRecord(bytes, name, CompactDate(AddDays(today, -daysAgo)), city, level, birthDate);
}

Counts WriteUserFile(const std::string& path, const Date& today, long records, long every) {
  Counts counts;
  platform::File file = platform::OpenFile(path, platform::OpenMode::kCreate);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(kRecordsPerWrite) * kUserRecordSize);
  // Record 1 looks like a user whose birthday is today, but the scan never reads it.
  PutUserRecord(bytes, "GT USER FILE HEADER", CompactDate(today), "", "255", CompactDate(today));
  std::int64_t offset = 0;
  for (long r = 2; r <= records; ++r) {
    PutUser(bytes, today, r, every, counts);
    if (bytes.size() >= static_cast<std::size_t>(kRecordsPerWrite) * kUserRecordSize) {
      platform::WriteAt(file, offset, bytes);
      offset += static_cast<std::int64_t>(bytes.size());
      bytes.clear();
    }
  }
  if (!bytes.empty()) platform::WriteAt(file, offset, bytes);
  platform::CloseFile(file);
  return counts;
}

// ---------------------------------------------------------------- message areas

// An area holding a few earlier messages, numbered from 1; the last text file
// ends with a 1Ah mark.
void MakeArea(const std::string& area, const std::vector<std::string>& subjects,
              const Date& today) {
  std::string control;
  std::string texts;
  int number = 0;
  for (const std::string& subject : subjects) {
    ++number;
    Date posted = AddDays(today, -3 * number);
    candela::HeaderRecord header;
    header.number = number;
    header.sender = "Jane Citizen";
    header.recipient = kSysopName;
    header.subject = subject;
    std::string date =
        Digits(posted.month, 2) + "-" + Digits(posted.day, 2) + "-" + Digits(posted.year % 100, 2);
    if (date[0] == '0') date[0] = ' ';
    header.date = date;
    header.time = candela::PostingTime(20, 5 * number);
    header.weekday = sample::Weekday(posted) + 1;
    control += candela::EncodeHeaderRecord(header);
    texts += Lines({candela::OpeningLine(number), "Hi Stan,", "", subject + "?", "", "Jane"});
  }
  WriteWholeFile(candela::ControlFilePath(area), control);
  // Fewer than ten messages: all in the first text file.
  WriteWholeFile(candela::TextFilePath(area, candela::TextFileName(1)), texts + '\x1A');
}

// ---------------------------------------------------------------- the board

// The text cut or padded with blanks to exactly width characters.
std::string Column(const std::string& text, std::size_t width) {
  std::string cell = text.substr(0, width);
  cell.resize(width, ' ');
  return cell;
}

// The board's node-list line: address in columns 1-7, place in 9-41, board
// name in 42-61 and sysop in 63-80.
std::string NodeLine() {
  return Column("712/101", 8) + Column("Sydney, NSW", 33) + Column("Big Board BBS", 20) + " " +
         Column(kSysopName, 18) + " 61-2-5550-0101";
}

struct BoardDirs {
  std::string host, program, sysopArea, generalArea, bulletins;
};

Counts MakeBoard(const BoardDirs& dirs, const Date& today, long records, long every) {
  WriteWholeFile(dirs.host + "/gt.cnf", Lines({"; GT host configuration", "LR " + dirs.bulletins}));
  WriteWholeFile(dirs.host + "/SCHEDULE.BBS", Lines({"NET=712", "NODE=101", "EVENT=0005 CANDELA"}));
  WriteWholeFile(dirs.host + "/sysop.bbs", Lines({"Sysop's page", "  Sysop ... " + kSysopName}));
  WriteWholeFile(dirs.host + "/NODELIST.BBS", Lines({NodeLine()}));
  WriteWholeFile(dirs.program + "/candela.cfg",
                 Lines({dirs.sysopArea, dirs.generalArea, dirs.bulletins, kBulletinName, kFilter}));
  MakeArea(dirs.sysopArea, {"Access upgrade", "Mail schedule"}, today);
  MakeArea(dirs.generalArea, {"Welcome", "Modem for sale", "Cricket on Saturday"}, today);
  return WriteUserFile(dirs.host + "/_user.ctl", today, records, every);
}

// A whole number above 0, or 0 when the text is not one.
long Count(const char* text) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value > 0 ? value : 0;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "make_big_board: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  long records = argc >= 3 ? Count(argv[2]) : 0;
  long every = argc == 4 ? Count(argv[3]) : 100;
  if (argc < 3 || argc > 4 || argv[1][0] == '\0' || records < 1 || every < 1) {
    std::fprintf(stderr,
                 "usage: make_big_board DIR RECORDS [EVERY]\n"
                 "Makes a board for today in DIR (new or empty) whose user file has RECORDS\n"
                 "records, one user in EVERY (100) with a birthday today, half of them to be\n"
                 "greeted, and prints the GTPATH and PVKPATH settings for it, for eval.\n");
    return 2;
  }
  std::error_code error;
  fs::path dir = fs::absolute(argv[1], error).lexically_normal();
  if (error) return Fail(std::string(argv[1]) + ": " + error.message());
  if (dir.has_relative_path() && dir.filename().empty()) dir = dir.parent_path();
  std::string root = dir.string();
  // Board paths are read the DOS way, and candela.cfg's lines are read trimmed.
  for (char c : root) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '.' || c == '_' || c == '-';
    if (!plain) return Fail("'" + root + "': use a path of letters, digits and / . _ - only");
  }
  if (fs::exists(dir, error)) {
    if (!fs::is_directory(dir, error)) return Fail(root + " exists and is not a directory");
    if (!fs::is_empty(dir, error) || error)
      return Fail(root + " is not empty; refusing to overwrite it");
  }
  BoardDirs dirs{root + "/gt", root + "/candela", root + "/msgs/sysop", root + "/msgs/general",
                 root + "/bulletins"};
  for (const std::string& made : {dirs.host, dirs.program, dirs.sysopArea + "/GTMSGS",
                                  dirs.generalArea + "/GTMSGS", dirs.bulletins}) {
    fs::create_directories(made, error);
    if (error) return Fail(made + ": " + error.message());
  }

  platform::DateTime now = platform::Now();
  Date today{now.year, now.month, now.day};
  Counts counts;
  try {
    counts = MakeBoard(dirs, today, records, every);
  } catch (const platform::FatalError& fatal) {
    return Fail(fatal.words + ": " + fatal.path);
  }
  std::fprintf(
      stderr, "Board for %s in %s: %ld records, %ld birthdays today, %ld of them to be greeted.\n",
      (Digits(today.day, 2) + "/" + Digits(today.month, 2) + "/" + Digits(today.year, 4)).c_str(),
      root.c_str(), records, counts.birthdays, counts.greeted);
  std::printf("export GTPATH=%s\nexport PVKPATH=%s\n", dirs.host.c_str(), dirs.program.c_str());
  return 0;
}
