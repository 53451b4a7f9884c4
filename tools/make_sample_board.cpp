// make_sample_board DIR: makes a complete sample board in DIR (new or empty)
// that is valid for today: the host's files in DIR/gt, CANDELA's own
// directory DIR/candela, two message areas with earlier messages under
// DIR/msgs, and an empty bulletin directory DIR/bulletins. Standard output
// gets the two variables that point CANDELA at the board, ready for eval.
#include <cstdio>
#include <string>
#include <vector>

#include "board_kit.h"
#include "files/errors.h"
#include "text/mixed.h"

namespace {

using board_kit::AddDays;
using board_kit::AppendUserRecord;
using board_kit::AreaMessage;
using board_kit::CompactDate;
using board_kit::Date;
using board_kit::Lines;
using board_kit::NodeLine;
using board_kit::WriteWholeFile;

constexpr char kMaker[] = "make_sample_board";

const std::string kBoardName = "Southern Cross BBS";
const std::string kSysopName = "Stan Hargreaves";
const std::string kNet = "712";
const std::string kNode = "101";
const std::string kBulletinName = "birthday";
const std::string kFilter = "10 20 30";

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

// A birthday between a week and a year away from today, never today itself.
Date OtherBirthday(const Date& today, int index) {
  return board_kit::BirthdayAway(today, 7 + (index * 53) % 340, 1948 + (index * 17) % 53);
}

std::string UserFile(const Date& today) {
  // Record 1 looks like a user whose birthday is today, but the scan never reads it.
  std::string bytes;
  AppendUserRecord(bytes, "GT USER FILE HEADER", CompactDate(today), "", "255", CompactDate(today));
  for (const BirthdayUser& user : kBirthdayUsers) {
    AppendUserRecord(bytes, user.name, CompactDate(AddDays(today, -user.activeDaysAgo)), user.city,
                     user.level, CompactDate(board_kit::BirthdayToday(today, user.birthYear)));
  }
  const char* const levels[] = {"99", "30", "20", "10", "20", "30", "50", "10"};
  int index = 0;
  for (const auto& user : kOtherUsers) {
    // Mostly recent callers; every ninth has not called for most of a year.
    int daysAgo = index % 9 == 8 ? 240 + index : (index * 13) % 150;
    AppendUserRecord(bytes, user[0], CompactDate(AddDays(today, -daysAgo)), user[1],
                     levels[index % 8], CompactDate(OtherBirthday(today, index)));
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

// clang-format off
// Sender, recipient, subject; posted so many days ago at hour:minute; the text.
const std::vector<AreaMessage> kSysopMessages = {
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
const std::vector<AreaMessage> kGeneralMessages = {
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

// ---------------------------------------------------------------- the board

void MakeBoard(const board_kit::BoardDirs& dirs, const Date& today) {
  WriteWholeFile(dirs.host + "/gt.cnf", HostConfiguration(dirs.bulletins));
  WriteWholeFile(dirs.host + "/SCHEDULE.BBS", Schedule());
  WriteWholeFile(dirs.host + "/sysop.bbs", SysopPage());
  WriteWholeFile(dirs.host + "/NODELIST.BBS", NodeList());
  WriteWholeFile(dirs.host + "/_user.ctl", UserFile(today));
  WriteWholeFile(dirs.program + "/candela.cfg",
                 board_kit::ProgramConfiguration(dirs, kBulletinName, kFilter));
  board_kit::MakeArea(dirs.sysopArea, kSysopMessages, today);
  board_kit::MakeArea(dirs.generalArea, kGeneralMessages, today);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr,
                 "usage: make_sample_board DIR\n"
                 "Makes a sample board for today in DIR (new or empty) and prints the\n"
                 "GTPATH and PVKPATH settings for it, for use with eval.\n");
    return 2;
  }
  board_kit::BoardDirs dirs;
  std::string problem = board_kit::MakeBoardDirs(argv[1], dirs);
  if (!problem.empty()) return board_kit::Fail(kMaker, problem);

  Date today = board_kit::Today();
  try {
    MakeBoard(dirs, today);
  } catch (const files::FatalError& fatal) {
    return board_kit::Fail(kMaker, fatal.words + ": " + fatal.path);
  }

  std::fprintf(stderr, "Sample board for %s in %s: %d birthdays today, %d of them to be greeted.\n",
               board_kit::ShownDate(today).c_str(), dirs.root.c_str(), BirthdayCount(),
               GreetedCount());
  board_kit::PrintSettings(dirs);
  return 0;
}
