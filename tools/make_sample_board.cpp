// make_sample_board DIR: makes a complete sample board in DIR (new or empty)
// that is valid for today: the host's files in DIR/gt, CANDELA's own
// directory DIR/candela, two message areas with earlier messages under
// DIR/msgs, and an empty bulletin directory DIR/bulletins. Standard output
// gets the two variables that point CANDELA at the board, ready for eval.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "messages/base.h"
#include "platform/files.h"
#include "platform/time.h"
#include "sample_calendar.h"
#include "text/mixed.h"

namespace {

using sample::AddDays;
using sample::Date;

const std::string kBoardName = "Southern Cross BBS";
const std::string kSysopName = "Stan Hargreaves";
const std::string kNet = "712";
const std::string kNode = "101";
const std::string kBulletinName = "birthday";
const std::string kFilter = "10 20 30";

constexpr int kUserRecordSize = 512;

// ---------------------------------------------------------------- text helpers

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The text cut or padded with blanks to exactly width characters.
std::string Column(const std::string& text, std::size_t width) {
  std::string cell = text.substr(0, width);
  cell.resize(width, ' ');
  return cell;
}

std::string Digits(int value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string CompactDate(const Date& date) {
  return Digits(date.year, 4) + Digits(date.month, 2) + Digits(date.day, 2);
}

// "MM-DD-YY", the month's leading zero written as a blank.
std::string HeaderDate(const Date& date) {
  std::string text =
      Digits(date.month, 2) + "-" + Digits(date.day, 2) + "-" + Digits(date.year % 100, 2);
  if (text[0] == '0') text[0] = ' ';
  return text;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  platform::File file = platform::OpenFile(path, platform::OpenMode::kCreate);
  platform::WriteAt(file, 0, bytes);
  platform::CloseFile(file);
}

// ---------------------------------------------------------------- host files

std::string HostConfiguration(const std::string& bulletinDir) {
  // The bulletins live in the host's LR directory, so the plain one is a ".bbs".
  return Lines({"; GT host configuration of the sample board", "LR " + bulletinDir});
}

std::string Schedule() {
  return Lines({"; Node address and nightly events", "NET=" + kNet, "NODE=" + kNode,
                "EVENT=0005 CANDELA", "EVENT=0300 MAIL"});
}

// Short enough (under 418 lines) that the board name comes from the node list.
std::string SysopPage() {
  return Lines({
      "Welcome to " + kBoardName + ", sysop's page",
      "",
      "  Sysop ............ " + kSysopName,
      "  Node ............. " + kNet + "/" + kNode,
      "  Hours ............ 24 hours, 7 days",
      "  New users ........ level 10 on first call, 20 after validation",
      "  Regulars ......... level 30",
      "  Co-sysops ........ level 99",
      "",
      "Birthday greetings and bulletins are made every night at five past midnight.",
  });
}

// One node-list line: address in columns 1-7, place in 9-41, board name in
// 42-61 (column 62 is blank, so the name stops there) and sysop in 63-80.
std::string NodeLine(const std::string& address, const std::string& place, const std::string& board,
                     const std::string& sysop, const std::string& phone) {
  return Column(address, 8) + Column(place, 33) + Column(board, 20) + " " + Column(sysop, 18) +
         " " + phone;
}

std::string NodeList() {
  return Lines({
      "; Regional node list, net 712 and neighbours",
      NodeLine("712/100", "Sydney, NSW", "Harbour Lights BBS", "Margaret Olsen", "61-2-5550-0100"),
      NodeLine("712/101", "Sydney, NSW", kBoardName, kSysopName, "61-2-5550-0101"),
      NodeLine("712/102", "Parramatta, NSW", "Westside Exchange", "Ahmed Hassan", "61-2-5550-0102"),
      NodeLine("713/001", "Newcastle, NSW", "Coal River Connect", "Liam Murphy", "61-49-555-0001"),
      NodeLine("714/010", "Wollongong, NSW", "Escarpment Online", "Emma Wilson", "61-42-555-0010"),
  });
}

// ---------------------------------------------------------------- user file

struct BirthdayUser {
  std::string name;  // as the host keeps it, in any case
  std::string city;
  std::string level;
  int birthYear;
  int activeDaysAgo;
};

// Today's birthdays: three to be greeted, and one each that is too long
// inactive, has a level outside the filter, or has no level at all.
const std::vector<BirthdayUser> kBirthdayUsers = {
    {"JANE CITIZEN", "Sydney, NSW 2000", "20", 1970, 2},
    {"robert o'brien-smith", "Melbourne, VIC 3000", "10", 1985, 9},
    {"Wei Zhang", "Brisbane, QLD 4000", "30", 1992, 40},
    {"PETER NGUYEN", "Perth, WA 6000", "20", 1978, 200},
    {"Sarah Thompson", "Adelaide, SA 5000", "50", 1964, 5},
    {"kylie anderson", "2650", "", 2001, 1},
};

const char* const kOtherUsers[][2] = {
    {"Stan Hargreaves", "Hobart, TAS 7000"},     {"MARGARET OLSEN", "Darwin, NT 0800"},
    {"David McKenzie", "Canberra, ACT 2600"},    {"LIAM MURPHY", "Newcastle, NSW 2300"},
    {"chloe martin", "Geelong, VIC 3220"},       {"Ahmed Hassan", "Townsville, QLD 4810"},
    {"EMMA WILSON", "Wollongong, NSW 2500"},     {"Jack Taylor", "Ballarat, VIC 3350"},
    {"olivia brown", "Cairns, QLD 4870"},        {"NOAH WHITE", "Launceston, TAS 7250"},
    {"Isabella Rossi", "Fremantle, WA 6160"},    {"THOMAS KELLY", "Bendigo, VIC 3550"},
    {"grace lee", "Toowoomba, QLD 4350"},        {"William Harris", "Albury, NSW 2640"},
    {"MIA CLARKE", "Mackay, QLD 4740"},          {"James Walker", "Bunbury, WA 6230"},
    {"sophie king", "Mildura, VIC 3500"},        {"LUCAS WRIGHT", "Dubbo, NSW 2830"},
    {"Hannah Scott", "Alice Springs, NT 0870"},  {"BENJAMIN GREEN", "Orange, NSW 2800"},
    {"ava robinson", "Gladstone, QLD 4680"},     {"Ethan Hall", "Shepparton, VIC 3630"},
    {"ZOE ADAMS", "Tamworth, NSW 2340"},         {"Daniel Baker", "Rockhampton, QLD 4700"},
    {"ruby campbell", "Devonport, TAS 7310"},    {"MATTHEW EVANS", "Kalgoorlie, WA 6430"},
    {"Lily Turner", "Warrnambool, VIC 3280"},    {"SAMUEL PHILLIPS", "Port Macquarie, NSW 2444"},
    {"ella parker", "Hervey Bay, QLD 4655"},     {"JOSHUA COLLINS", "Mount Gambier, SA 5290"},
    {"Amelia Edwards", "Wagga Wagga, NSW 2650"}, {"NATHAN STEWART", "Geraldton, WA 6530"},
    {"Georgia Morris", "Lismore, NSW 2480"},     {"Ryan O'Connor", "Bathurst, NSW 2795"},
};

void PutField(std::string& record, std::size_t at, std::size_t width, const std::string& text) {
  record.replace(at, std::min(text.size(), width), text, 0, width);
}

// A 512-byte record: the fields CANDELA reads, NUL everywhere else.
std::string UserRecord(const std::string& name, const std::string& activityDate,
                       const std::string& city, const std::string& level,
                       const std::string& birthDate) {
  std::string record(kUserRecordSize, '\0');
  PutField(record, 1, 31, name);
  PutField(record, 47, 9, activityDate);
  PutField(record, 104, 31, city);
  PutField(record, 177, 4, level);
  PutField(record, 368, 9, birthDate);
  return record;
}

// A birthday on today's day in the given year; a 29 February birthday needs a leap year.
Date BirthdayToday(const Date& today, int year) {
  if (today.month == 2 && today.day == 29) {
    while (!sample::IsLeapYear(year)) --year;
  }
  return Date{year, today.month, today.day};
}

// A birthday between a week and a year away from today, never today itself.
Date OtherBirthday(const Date& today, int index) {
  Date day = AddDays(today, 7 + (index * 53) % 340);
  Date birth{1948 + (index * 17) % 53, day.month, day.day};
  if (birth.month == 2 && birth.day == 29 && !sample::IsLeapYear(birth.year)) birth.day = 28;
  if (birth.month == today.month && birth.day == today.day) birth.day = birth.day == 1 ? 2 : 1;
  return birth;
}

std::string UserFile(const Date& today) {
  // Record 1 looks like a user whose birthday is today, but the scan never reads it.
  std::string bytes =
      UserRecord("GT USER FILE HEADER", CompactDate(today), "", "255", CompactDate(today));
  for (const BirthdayUser& user : kBirthdayUsers) {
    bytes += UserRecord(user.name, CompactDate(AddDays(today, -user.activeDaysAgo)), user.city,
                        user.level, CompactDate(BirthdayToday(today, user.birthYear)));
  }
  const char* const levels[] = {"99", "30", "20", "10", "20", "30", "50", "10"};
  int index = 0;
  for (const auto& user : kOtherUsers) {
    // Mostly recent callers; every ninth has not called for most of a year.
    int daysAgo = index % 9 == 8 ? 240 + index : (index * 13) % 150;
    bytes += UserRecord(user[0], CompactDate(AddDays(today, -daysAgo)), user[1], levels[index % 8],
                        CompactDate(OtherBirthday(today, index)));
    ++index;
  }
  return bytes;
}

int BirthdayCount() {
  return static_cast<int>(kBirthdayUsers.size());
}

int GreetedCount() {
  int greeted = 0;
  for (const BirthdayUser& user : kBirthdayUsers) {
    bool levelFound = candela::FindPattern(1, kFilter, user.level) > 0;
    if (levelFound && user.activeDaysAgo <= 182) ++greeted;
  }
  return greeted;
}

// ---------------------------------------------------------------- message areas

struct SampleMessage {
  std::string sender;
  std::string recipient;
  std::string subject;
  int daysAgo;
  int hour;
  int minute;
  std::vector<std::string> body;
};

// clang-format off
// Sender, recipient, subject; posted so many days ago at hour:minute; the text.
const std::vector<SampleMessage> kSysopMessages = {
    {"Jane Citizen", kSysopName, "Access upgrade?", 21, 19, 42,
     {"Hi Stan,", "", "I have been calling for a month now. Could I have level 20",
      "for the file areas?", "", "Thanks, Jane"}},
    {"Wei Zhang", kSysopName, "Nodelist update", 9, 0, 15,
     {"Stan,", "", "The new regional node list is in the upload area.", "", "Wei"}},
    {"Margaret Olsen", kSysopName, "Mail schedule", 3, 22, 5,
     {"G'day Stan,", "", "Can we move the nightly mail event to 03:30 from next week?", "",
      "Margaret, Harbour Lights BBS"}},
};

// Twelve messages: the texts fill 00001.MES and begin 00002.MES.
const std::vector<SampleMessage> kGeneralMessages = {
    {kSysopName, "All", "Welcome to the new board", 60, 9, 5,
     {"Welcome, everyone, to the general area.", "Keep it friendly.", "", "Stan"}},
    {"Liam Murphy", "All", "Modem for sale", 55, 20, 12,
     {"14400 baud external, works fine. Make an offer.", "", "Liam"}},
    {"Chloe Martin", "Liam Murphy", "Re: Modem for sale", 54, 7, 48,
     {"Still got it? I'll give you fifty dollars.", "", "Chloe"}},
    {"Noah White", "All", "Best offline reader?", 47, 23, 30,
     {"Which offline mail reader do you all use?", "", "Noah"}},
    {"Grace Lee", "Noah White", "Re: Best offline reader?", 46, 8, 2,
     {"The one in the utilities area has served me well.", "", "Grace"}},
    {"Jack Taylor", "All", "Cricket on Saturday", 38, 17, 55,
     {"Anyone keen for a game at the oval on Saturday?", "", "Jack"}},
    {"Emma Wilson", "Jack Taylor", "Re: Cricket on Saturday", 37, 12, 20,
     {"Count me in. I'll bring the esky.", "", "Emma"}},
    {kSysopName, "Margaret Olsen", "Happy Birthday", 30, 0, 5,
     {"Happy birthday from all of us at " + kBoardName + "!", "", "Stan"}},
    {"Ahmed Hassan", "All", "Door games", 22, 21, 40,
     {"Could we get a trading game in the doors menu?", "", "Ahmed"}},
    {kSysopName, "Ahmed Hassan", "Re: Door games", 21, 10, 15,
     {"It is on the list for next month.", "", "Stan"}},
    {"Olivia Brown", "All", "Lost password", 11, 14, 8,
     {"If you forget your password, leave a message to the sysop",
      "with your city and phone number.", "", "Olivia"}},
    {"Ryan O'Connor", "All", "Hello from Bathurst", 4, 18, 33,
     {"New caller here. Hello all!", "", "Ryan"}},
};
// clang-format on

// An area: MESSAGE.CTL with a header per message, numbered from 1, and the
// texts in GTMSGS, ten to a file; the last text file ends with a 1Ah mark.
void MakeArea(const std::string& area, const std::vector<SampleMessage>& messages,
              const Date& today) {
  std::string control;
  std::vector<std::pair<std::string, std::string>> textFiles;  // name, bytes
  int number = 0;
  for (const SampleMessage& message : messages) {
    ++number;
    Date posted = AddDays(today, -message.daysAgo);
    candela::HeaderRecord header;
    header.number = number;
    header.sender = message.sender;
    header.recipient = message.recipient;
    header.subject = message.subject;
    header.date = HeaderDate(posted);
    header.time = candela::PostingTime(message.hour, message.minute);
    header.weekday = sample::Weekday(posted) + 1;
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

struct BoardDirs {
  std::string host, program, sysopArea, generalArea, bulletins;
};

void MakeBoard(const BoardDirs& dirs, const Date& today) {
  WriteWholeFile(dirs.host + "/gt.cnf", HostConfiguration(dirs.bulletins));
  WriteWholeFile(dirs.host + "/SCHEDULE.BBS", Schedule());
  WriteWholeFile(dirs.host + "/sysop.bbs", SysopPage());
  WriteWholeFile(dirs.host + "/NODELIST.BBS", NodeList());
  WriteWholeFile(dirs.host + "/_user.ctl", UserFile(today));
  WriteWholeFile(dirs.program + "/candela.cfg",
                 Lines({dirs.sysopArea, dirs.generalArea, dirs.bulletins, kBulletinName, kFilter}));
  MakeArea(dirs.sysopArea, kSysopMessages, today);
  MakeArea(dirs.generalArea, kGeneralMessages, today);
}

// The value as one shell word: quoted unless it is plainly safe.
std::string ShellWord(const std::string& value) {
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

int Fail(const std::string& message) {
  std::fprintf(stderr, "make_sample_board: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr,
                 "usage: make_sample_board DIR\n"
                 "Makes a sample board for today in DIR (new or empty) and prints the\n"
                 "GTPATH and PVKPATH settings for it, for use with eval.\n");
    return 2;
  }
  std::error_code error;
  fs::path dir = fs::absolute(argv[1], error).lexically_normal();
  if (error) return Fail(std::string(argv[1]) + ": " + error.message());
  if (dir.has_relative_path() && dir.filename().empty()) dir = dir.parent_path();
  std::string root = dir.string();
  // Board paths are read the DOS way, where a backslash separates directories.
  if (root.find('\\') != std::string::npos)
    return Fail(root + ": a backslash cannot be in the path");
  // candela.cfg holds the paths as lines that are read trimmed.
  if (root.back() == ' ') return Fail("'" + root + "': a blank cannot end the path");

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
  try {
    MakeBoard(dirs, today);
  } catch (const platform::FatalError& fatal) {
    return Fail(fatal.words + ": " + fatal.path);
  }

  std::fprintf(
      stderr, "Sample board for %s in %s: %d birthdays today, %d of them to be greeted.\n",
      (Digits(today.day, 2) + "/" + Digits(today.month, 2) + "/" + Digits(today.year, 4)).c_str(),
      root.c_str(), BirthdayCount(), GreetedCount());
  std::printf("export GTPATH=%s\nexport PVKPATH=%s\n", ShellWord(dirs.host).c_str(),
              ShellWord(dirs.program).c_str());
  return 0;
}
