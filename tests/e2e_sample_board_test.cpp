#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "birthdays/user_file.h"
#include "files/dos_path.h"
#include "platform/controls.h"
#include "platform/time.h"
#include "test_support.h"

namespace candela {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

struct MakerRun {
  std::string out;
  int status = -1;
};

// Runs the sample board maker on dir, its clock frozen at fakeTime when one is given.
MakerRun RunMaker(const std::string& dir, const std::string& fakeTime = "") {
  std::string command;
  if (!fakeTime.empty()) {
    command = "LD_PRELOAD='" + testing_support::FakeTimeLibrary() + "' FAKETIME='" + fakeTime +
              "' FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS=verify_asan_link_order=0 ";
  }
  command += std::string("'") + CANDELA_SAMPLE_BOARD + "' '" + dir + "' 2>/dev/null";
  testing_support::ShellRun shell = testing_support::RunShell(command);
  return MakerRun{shell.out, shell.status};
}

std::string MonthDay(const platform::DateTime& day) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d", day.month, day.day);
  return text;
}

// Users from record 2 on whose birth date falls on one of the days (MMDD).
int BirthdaysOn(const std::string& userFile, const std::vector<std::string>& days) {
  int count = 0;
  for (std::size_t at = kUserRecordSize; at + kUserRecordSize <= userFile.size();
       at += kUserRecordSize) {
    UserRecord user;
    DecodeUserRecord(userFile.data() + at, user);
    std::string monthDay =
        user.birthDate.size() >= 4 ? user.birthDate.substr(user.birthDate.size() - 4) : "";
    for (const std::string& day : days) count += monthDay == day ? 1 : 0;
  }
  return count;
}

// The board's files, its export lines, and at least three birthdays on one of the days.
void ExpectBoard(const fs::path& board, const MakerRun& run, const std::vector<std::string>& days) {
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "export GTPATH=" + (board / "gt").string() +
                         "\nexport PVKPATH=" + (board / "candela").string() + "\n");
  for (const char* file :
       {"gt/gt.cnf", "gt/SCHEDULE.BBS", "gt/sysop.bbs", "gt/NODELIST.BBS", "gt/_user.ctl",
        "candela/candela.cfg", "msgs/sysop/MESSAGE.CTL", "msgs/general/MESSAGE.CTL"}) {
    EXPECT_TRUE(fs::is_regular_file(board / file)) << file;
  }
  for (const char* dir : {"msgs/sysop/GTMSGS", "msgs/general/GTMSGS", "bulletins"}) {
    EXPECT_TRUE(fs::is_directory(board / dir)) << dir;
  }
  EXPECT_TRUE(fs::is_empty(board / "bulletins"));

  std::string users = ReadBytes(board / "gt" / "_user.ctl");
  EXPECT_GT(users.size(), 2u * kUserRecordSize);
  EXPECT_EQ(users.size() % kUserRecordSize, 0u);
  EXPECT_GE(BirthdaysOn(users, days), 3);

  // The last text file of an area ends with an end-of-file mark.
  std::string lastText;
  for (const auto& entry : fs::directory_iterator(board / "msgs" / "general" / "GTMSGS"))
    lastText = std::max(lastText, entry.path().string());
  std::string text = ReadBytes(lastText);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\x1A');
}

TEST(SampleBoard, MakesABoardForToday) {
  platform::ResetForTest();
  files::ForgetLookups();
  TempDir dir;
  fs::path board = dir / "board";  // missing: the maker creates it
  platform::DateTime before = platform::Now();
  MakerRun run = RunMaker(board.string());
  platform::DateTime after = platform::Now();  // a run across midnight may use either day
  ExpectBoard(board, run, {MonthDay(before), MonthDay(after)});
}

TEST(SampleBoard, MakesABoardForAPinnedDay) {
  if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  struct Case {
    const char* moment;
    const char* monthDay;
  };
  // A leap day needs leap-year births; New Year's Day puts activity in the year before.
  const Case cases[] = {{"2024-02-29 10:00:00", "0229"}, {"2025-01-01 00:30:00", "0101"}};
  for (const Case& c : cases) {
    TempDir dir;
    SCOPED_TRACE(c.moment);
    ExpectBoard(dir.path, RunMaker(dir.str(), c.moment), {c.monthDay});
  }
}

TEST(SampleBoard, RefusesADirectoryThatIsNotEmpty) {
  TempDir dir;
  WriteBytes(dir / "keep.txt", "the sysop's own file\r\n");
  MakerRun run = RunMaker(dir.str());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadBytes(dir / "keep.txt"), "the sysop's own file\r\n");
  EXPECT_FALSE(fs::exists(dir / "gt"));
}

// A board path goes into line files read trimmed, with backslashes as separators.
TEST(SampleBoard, RefusesPathsThatTheBoardsFilesCannotHold) {
  TempDir dir;
  struct Case {
    std::string name;
    int status;
  } cases[] = {{"back\\slash", 1}, {"trailing ", 1}, {"new\nline", 1}, {"with blanks inside", 0}};
  for (const Case& c : cases) {
    std::string path = (dir / c.name).string();
    MakerRun run = RunMaker(path);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(fs::exists(dir / c.name / "gt" / "_user.ctl"), c.status == 0) << c.name;
  }
  // The settings printed for a path with blanks are quoted for the shell.
  std::string command = "bash -c 'eval \"$(\"$0\" \"$1\" 2>/dev/null)\"; printf %s \"$GTPATH\"' '" +
                        std::string(CANDELA_SAMPLE_BOARD) + "' '" + (dir / "two words").string() +
                        "'";
  std::string printed = testing_support::Shell(command);
  EXPECT_EQ(printed, (dir / "two words" / "gt").string());
}

}  // namespace
}  // namespace candela
