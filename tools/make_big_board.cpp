// make_big_board [--greeted N] [--other-names N] DIR RECORDS [EVERY]: makes a
// board for today in DIR (new or empty) whose user file holds RECORDS records,
// for measuring a run: one user in EVERY (100 unless given) has a birthday
// today, and half of those are to be greeted (the other half are either long
// inactive or have a level outside the filter).
// --greeted N: N users are greeted, no more: EVERY, unless given, is the
// widest spacing that gives 2 N birthdays, and a birthday that would be
// greeted after the first N has a level outside the filter.
// --other-names N: the greeting area's GTMSGS also holds N empty files that
// are none of its text files ("A0000001.OLD" on), as a directory of many
// names does.
// The layout is the sample board's: the host's files in DIR/gt, CANDELA's own
// directory DIR/candela, two message areas with a few earlier messages under
// DIR/msgs, and an empty bulletin directory DIR/bulletins. Standard output
// gets the two variables that point CANDELA at the board, ready for eval.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board_kit.h"
#include "files/errors.h"
#include "files/file.h"

namespace {

using board_kit::AddDays;
using board_kit::AppendUserRecord;
using board_kit::CompactDate;
using board_kit::Date;
using board_kit::kUserRecordSize;
using board_kit::Lines;
using board_kit::WriteWholeFile;

constexpr char kMaker[] = "make_big_board";

const std::string kSysopName = "Stan Hargreaves";
const std::string kBulletinName = "birthday";
const std::string kFilter = "10 20 30";
// The user file is written in pieces of this many records, so that the
// maker's own memory stays small whatever the count.
constexpr int kRecordsPerWrite = 2048;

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

// A birthday between a day and a year away from today, never today itself.
Date OtherBirthday(const Date& today, long index) {
  return board_kit::BirthdayAway(today, 1 + static_cast<int>((index * 53) % 363),
                                 1940 + static_cast<int>((index * 17) % 65));
}

struct Counts {
  long birthdays = 0;
  long greeted = 0;
};

// What the board is made of.
struct Shape {
  long records = 0;
  long every = 100;
  long greetedAtMost = -1;  // no limit
  long otherNames = 0;
};

// Record r (from 2) of the user file. One user in every has a birthday today;
// of those, every other one is greeted (up to the limit, beyond which such a
// one has a level outside the filter), and the rest alternate between a last
// call 200 days ago and a level outside the filter.
void PutUser(std::string& bytes, const Date& today, long r, const Shape& shape, Counts& counts) {
  const long every = shape.every;
  std::string name =
      std::string(Pick(kFirstNames, r)) + " " + Pick(kLastNames, r / 7) + " " + std::to_string(r);
  std::string city = Pick(kCities, r / 3);
  if (r % every != 0) {
    int daysAgo = static_cast<int>((r * 13) % 400);
    AppendUserRecord(bytes, name, CompactDate(AddDays(today, -daysAgo)), city, Pick(kLevels, r),
                     CompactDate(OtherBirthday(today, r)));
    return;
  }
  long nth = r / every;
  ++counts.birthdays;
  std::string birthDate =
      CompactDate(board_kit::BirthdayToday(today, 1930 + static_cast<int>(nth % 70)));
  std::string level = nth % 3 == 0 ? "10" : nth % 3 == 1 ? "20" : "30";
  int daysAgo = static_cast<int>(nth % 150);
  if (nth % 2 == 0 && counts.greeted == shape.greetedAtMost) {
    level = "50";
  } else if (nth % 2 == 0) {
    ++counts.greeted;
  } else if (nth % 4 == 1) {
    daysAgo = 200;
  } else {
    level = "50";
  }
  AppendUserRecord(bytes, name, CompactDate(AddDays(today, -daysAgo)), city, level, birthDate);
}

Counts WriteUserFile(const std::string& path, const Date& today, const Shape& shape) {
  Counts counts;
  files::File file = files::OpenFile(path, files::OpenMode::kCreate);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(kRecordsPerWrite) * kUserRecordSize);
  // Record 1 looks like a user whose birthday is today, but the scan never reads it.
  AppendUserRecord(bytes, "GT USER FILE HEADER", CompactDate(today), "", "255", CompactDate(today));
  std::int64_t offset = 0;
  for (long r = 2; r <= shape.records; ++r) {
    PutUser(bytes, today, r, shape, counts);
    if (bytes.size() >= static_cast<std::size_t>(kRecordsPerWrite) * kUserRecordSize) {
      files::WriteAt(file, offset, bytes);
      offset += static_cast<std::int64_t>(bytes.size());
      bytes.clear();
    }
  }
  if (!bytes.empty()) files::WriteAt(file, offset, bytes);
  files::CloseFile(file);
  return counts;
}

// ---------------------------------------------------------------- message areas

// A few earlier messages from Jane to the sysop, one on each subject, three
// days apart; fewer than ten, so all in the area's first text file.
std::vector<board_kit::AreaMessage> JanesMessages(const std::vector<std::string>& subjects) {
  std::vector<board_kit::AreaMessage> messages;
  int number = 0;
  for (const std::string& subject : subjects) {
    ++number;
    std::vector<std::string> body = {"Hi Stan,", "", subject + "?", "", "Jane"};
    messages.push_back({"Jane Citizen", kSysopName, subject, 3 * number, 20, 5 * number, body});
  }
  return messages;
}

// ---------------------------------------------------------------- the board

// The empty files beside an area's text files, made straight on the host:
// the area's directory is a host path already.
void MakeOtherNames(const std::string& area, long count) {
  for (long n = 1; n <= count; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "A%07ld.OLD", n);
    const std::string path = area + "/GTMSGS/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) files::ThrowErrno(errno, path);
    ::close(fd);
  }
}

Counts MakeBoard(const board_kit::BoardDirs& dirs, const Date& today, const Shape& shape) {
  WriteWholeFile(dirs.host + "/gt.cnf", Lines({"; GT host configuration", "LR " + dirs.bulletins}));
  WriteWholeFile(dirs.host + "/SCHEDULE.BBS", Lines({"NET=712", "NODE=101", "EVENT=0005 CANDELA"}));
  WriteWholeFile(dirs.host + "/sysop.bbs", Lines({"Sysop's page", "  Sysop ... " + kSysopName}));
  WriteWholeFile(dirs.host + "/NODELIST.BBS",
                 Lines({board_kit::NodeLine("712/101", "Sydney, NSW", "Big Board BBS", kSysopName,
                                            "61-2-5550-0101")}));
  WriteWholeFile(dirs.program + "/candela.cfg",
                 board_kit::ProgramConfiguration(dirs, kBulletinName, kFilter));
  board_kit::MakeArea(dirs.sysopArea, JanesMessages({"Access upgrade", "Mail schedule"}), today);
  board_kit::MakeArea(dirs.generalArea,
                      JanesMessages({"Welcome", "Modem for sale", "Cricket on Saturday"}), today);
  MakeOtherNames(dirs.generalArea, shape.otherNames);
  return WriteUserFile(dirs.host + "/_user.ctl", today, shape);
}

// A whole number above 0, or 0 when the text is not one.
long Count(const char* text) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value > 0 ? value : 0;
}

}  // namespace

constexpr char kUsage[] =
    "usage: make_big_board [--greeted N] [--other-names N] DIR RECORDS [EVERY]\n"
    "Makes a board for today in DIR (new or empty) whose user file has RECORDS\n"
    "records, one user in EVERY (100) with a birthday today, half of them to be\n"
    "greeted, and prints the GTPATH and PVKPATH settings for it, for eval.\n"
    "  --greeted N      greets N users, no more (EVERY then 2 N birthdays apart)\n"
    "  --other-names N  puts N empty files beside the greeting area's text files\n";

int main(int argc, char** argv) {
  Shape shape;
  int arg = 1;
  bool usable = true;
  for (; arg + 1 < argc && argv[arg][0] == '-' && argv[arg][1] == '-'; arg += 2) {
    const std::string option = argv[arg];
    const long value = Count(argv[arg + 1]);
    if (option == "--greeted" && value > 0) {
      shape.greetedAtMost = value;
    } else if (option == "--other-names" && value > 0) {
      shape.otherNames = value;
    } else {
      usable = false;
    }
  }
  const int positional = argc - arg;
  shape.records = positional >= 2 ? Count(argv[arg + 1]) : 0;
  if (positional == 3) {
    shape.every = Count(argv[arg + 2]);
  } else if (shape.greetedAtMost > 0) {
    shape.every = std::max(1L, (shape.records - 1) / (2 * shape.greetedAtMost));
  }
  if (!usable || positional < 2 || positional > 3 || argv[arg][0] == '\0' || shape.records < 1 ||
      shape.every < 1) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  board_kit::BoardDirs dirs;
  std::string problem = board_kit::MakeBoardDirs(argv[arg], dirs);
  if (!problem.empty()) return board_kit::Fail(kMaker, problem);

  Date today = board_kit::Today();
  Counts counts;
  try {
    counts = MakeBoard(dirs, today, shape);
  } catch (const files::FatalError& fatal) {
    return board_kit::Fail(kMaker, fatal.words + ": " + fatal.path);
  }
  std::fprintf(stderr,
               "Board for %s in %s: %ld records, %ld birthdays today, %ld of them to be greeted",
               board_kit::ShownDate(today).c_str(), dirs.root.c_str(), shape.records,
               counts.birthdays, counts.greeted);
  if (shape.otherNames > 0) {
    std::fprintf(stderr, ", %ld other names beside the greeting area's texts", shape.otherNames);
  }
  std::fprintf(stderr, ".\n");
  board_kit::PrintSettings(dirs);
  return 0;
}
