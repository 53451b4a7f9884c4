// A small board written byte by byte, as the host would have it: host files,
// user records, message areas and the program's own configuration.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "birthdays/user_file.h"
#include "test_support.h"

namespace testing_support {

struct TestUser {
  std::string name;
  std::string activityDate;  // YYYYMMDD
  std::string city;
  std::string accessLevel;
  std::string birthDate;  // YYYYMMDD
};

// One 512-byte user record, as the host lays it out.
inline std::string UserRecordBytes(const TestUser& user) {
  candela::UserRecord record;
  record.name = user.name;
  record.activityDate = user.activityDate;
  record.city = user.city;
  record.accessLevel = user.accessLevel;
  record.birthDate = user.birthDate;
  return candela::EncodeUserRecord(record);
}

struct TestBoard {
  TempDir dir;
  std::filesystem::path host = dir / "gt";
  std::filesystem::path program = dir / "candela";

  TestBoard() {
    std::filesystem::create_directories(host);
    std::filesystem::create_directories(program);
  }

  // gt.cnf, SCHEDULE.BBS, a short sysop.bbs and NODELIST.BBS for node 012/345.
  void WriteHostFiles(const std::string& boardName = "The Test Board",
                      const std::string& sysopName = "Sam Sysop") {
    WriteBytes(host / "gt.cnf", "XX other\r\nLR " + (dir / "lr").string() + "\r\n");
    WriteBytes(host / "SCHEDULE.BBS", "NET=012\r\nNODE=345\r\n");
    WriteBytes(host / "sysop.bbs", "line\r\n");
    std::string node = "012/345" + std::string(34, ' ');
    node += boardName.substr(0, 20) +
            std::string(20 - std::min<std::size_t>(20, boardName.size()), ' ');
    node += " " + sysopName;
    WriteBytes(host / "NODELIST.BBS", "001/001 elsewhere\r\n" + node + "\r\n");
  }

  void WriteConfig(const std::string& listing, const std::string& greeting,
                   const std::string& bulletins, const std::string& name,
                   const std::string& filter) {
    WriteBytes(program / "candela.cfg", listing + "\r\n" + greeting + "\r\n" + bulletins + "\r\n" +
                                            name + "\r\n" + filter + "\r\n");
  }

  // Record 1 belongs to the host and is skipped; the users follow from record 2.
  void WriteUsers(const std::vector<TestUser>& users) {
    std::string bytes = UserRecordBytes({"HOST HEADER RECORD", "", "", "", ""});
    for (const TestUser& user : users) bytes += UserRecordBytes(user);
    WriteBytes(host / "_user.ctl", bytes);
  }

  // A message area whose control file ends with the given number.
  std::filesystem::path MakeArea(const std::string& name, int lastNumber) {
    std::filesystem::path area = dir / name;
    std::filesystem::create_directories(area / "GTMSGS");
    WriteBytes(area / "MESSAGE.CTL",
               HeaderWithNumber(lastNumber - 1) + HeaderWithNumber(lastNumber));
    return area;
  }
};

// A whole board: host files, a greeting area (last number 41), a listing area
// (last number 7) and a bulletin directory, all named in candela.cfg.
struct ConfiguredBoard {
  TestBoard board;
  std::filesystem::path greetings = board.MakeArea("greetings", 41);
  std::filesystem::path listing = board.MakeArea("sysop", 7);
  std::filesystem::path bulletins = board.dir / "bulletins";

  explicit ConfiguredBoard(const std::string& filter) {
    std::filesystem::create_directories(bulletins);
    board.WriteHostFiles("The Test Board", "Sam Sysop");
    board.WriteConfig(listing.string(), greetings.string(), bulletins.string(), "BIRTHDAY", filter);
  }

  // Runs the binary headless on the board, its clock pinned with faketime.
  RunOptions Options(const std::string& when = "1996-03-15 10:30:00") const {
    RunOptions options;
    options.env = {"GTPATH=" + board.host.string(), "PVKPATH=" + board.program.string()};
    options.fakeTime = when;
    return options;
  }
  RunResult Run(const std::string& when = "1996-03-15 10:30:00") const {
    return RunBinary(CANDELA_BINARY, Options(when));
  }
};

// Whether a test can run the binary with a directory mounted read-only:
// as root, in a mount namespace of its own.
inline bool ReadOnlyMountsWork() {
  if (::geteuid() != 0 || ::access("/usr/bin/unshare", X_OK) != 0) return false;
  static const bool works = [] {
    TempDir dir;
    return RunShell(
               "/usr/bin/unshare -m --propagation private /bin/sh -c 'mount -o bind,ro "
               "\"$0\" \"$0\" && ! touch \"$0/x\"' " +
               dir.str() + " 2>/dev/null")
               .status == 0;
  }();
  return works;
}

// RunOptions::through for a run that finds dir mounted read-only.
inline std::vector<std::string> ReadOnlyMount(const std::string& dir) {
  return {"/usr/bin/unshare",
          "-m",
          "--propagation",
          "private",
          "/bin/sh",
          "-c",
          "mount -o bind,ro \"$0\" \"$0\" && exec \"$@\"",
          dir};
}

}  // namespace testing_support
