// A root run on a board that the host's own account owns: every file the run
// makes or replaces there is that account's, with the bits of its neighbours,
// so that the host can go on appending to it and replace it; the files of
// PVKPATH stay root's. On a board of root's own nothing changes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "binary_runner.h"
#include "board_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ConfiguredBoard;
using testing_support::ReadBytes;
using testing_support::RunBinary;
using testing_support::RunResult;
using testing_support::WriteBytes;

struct Status {
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t bits = 0;
  bool operator==(const Status&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Status& s) {
  return out << s.uid << ":" << s.gid << " " << std::oct << s.bits << std::dec;
}

Status StatusOf(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

// Every entry below root is the account's, directories with dirBits and
// files with fileBits.
void GiveTree(const fs::path& root, uid_t uid, mode_t dirBits, mode_t fileBits) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), uid, uid), 0) << entry.path();
    ASSERT_EQ(::chmod(entry.path().c_str(), entry.is_directory() ? dirBits : fileBits), 0);
  }
  ASSERT_EQ(::chown(root.c_str(), uid, uid), 0);
  ASSERT_EQ(::chmod(root.c_str(), dirBits), 0);
}

// Whether the account can append to the file, tried as the account.
bool CanAppendAs(uid_t uid, const fs::path& file) {
  const std::string before = ReadBytes(file);
  const std::string id = std::to_string(uid);
  const int status = testing_support::RunShell("/usr/bin/setpriv --reuid=" + id + " --regid=" + id +
                                               " --clear-groups /bin/sh -c 'printf x >> " +
                                               file.string() + "' 2>/dev/null")
                         .status;
  return status == 0 && ReadBytes(file) == before + "x";
}

class RunAtHome : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as root on another account's board";
    if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is not installed";
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
  mode_t savedUmask = ::umask(022);
  void TearDown() override { ::umask(savedUmask); }
};

TEST_F(RunAtHome, WhatTheRunMakesOnTheBoardIsTheBoardsAccountsWithItsNeighboursBits) {
  const struct {
    const char* what;
    uid_t account;  // the board's owner, whom the host runs as
    mode_t dirs, files;
  } cases[] = {
      {"nobody's board, shared with its group", 65534, 0775, 0664},
      {"root's own board", 0, 0755, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConfiguredBoard run("ALL");
    std::vector<testing_support::TestUser> users;
    for (const char* name : {"JANE CITIZEN", "ANNA", "BEN", "CARL", "DORA", "EVE", "FRED", "GINA",
                             "HUGO", "IDA", "JOHN"}) {
      users.push_back({name, "19960305", "Perth", "20", "19700315"});
    }
    run.board.WriteUsers(users);
    // Messages 42 to 52 begin the greeting area's text files 00005.MES and
    // 00006.MES; the listing, message 8, goes on in the listing area's
    // 00001.MES. Yesterday's colour bulletin is there, the plain one and the
    // coming pair are not.
    WriteBytes(run.listing / "GTMSGS" / "00001.MES", "an earlier text\r\n");
    WriteBytes(run.bulletins / "BIRTHDAY.CBS", "yesterday's\r\n");
    GiveTree(run.board.dir.path, c.account, c.dirs, c.files);
    // PVKPATH is root's and private, as a run demands.
    GiveTree(run.board.program, 0, 0755, 0644);
    const fs::path control = run.greetings / "MESSAGE.CTL";
    ASSERT_EQ(::chmod(control.c_str(), c.files & 0660), 0);
    ASSERT_EQ(::chmod((run.bulletins / "BIRTHDAY.CBS").c_str(), 0640), 0);
    // The host's own text file keeps whatever it has.
    const fs::path earlier = run.listing / "GTMSGS" / "00001.MES";
    ASSERT_EQ(::chown(earlier.c_str(), 4300, 4300), 0);
    ASSERT_EQ(::chmod(earlier.c_str(), 0666), 0);

    testing_support::RunOptions options = run.Options();
    options.arguments = {"--upcoming=7"};
    RunResult result = RunBinary(CANDELA_BINARY, options);
    ASSERT_EQ(result.status, 0) << result.err;

    const Status home{c.account, c.account, c.files};
    const struct {
      fs::path file;
      Status status;
    } made[] = {
        {run.greetings / "GTMSGS" / "00005.MES", {c.account, c.account, c.files & 0660}},
        {run.greetings / "GTMSGS" / "00006.MES", {c.account, c.account, c.files & 0660}},
        {run.bulletins / "BIRTHDAY", home},
        {run.bulletins / "BIRTHDAY.CBS", {c.account, c.account, 0640}},
        {run.bulletins / "upcoming", home},
        {run.bulletins / "upcoming.cbs", home},
    };
    for (const auto& m : made) {
      EXPECT_EQ(StatusOf(m.file), m.status) << m.file;
      if (c.account != 0) {
        EXPECT_TRUE(CanAppendAs(c.account, m.file)) << m.file;
      }
    }
    EXPECT_GT(ReadBytes(earlier).size(), std::string("an earlier text\r\n").size());
    EXPECT_EQ(StatusOf(earlier), (Status{4300, 4300, 0666}));
    // Every other entry of the board is as it was given; PVKPATH holds
    // candela.cfg alone, root's, as before.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(run.board.dir.path)) {
      const fs::path& path = entry.path();
      if (path == earlier || path == control || path == run.board.program ||
          path.parent_path() == run.board.program)
        continue;
      const Status status = StatusOf(path);
      EXPECT_EQ(status.uid, c.account) << path;
      EXPECT_EQ(status.gid, c.account) << path;
    }
    EXPECT_EQ(testing_support::FileNames(run.board.program),
              (std::set<std::string>{"candela.cfg"}));
    EXPECT_EQ(StatusOf(run.board.program / "candela.cfg"), (Status{0, 0, 0644}));
    EXPECT_EQ(StatusOf(run.board.program), (Status{0, 0, 0755}));
    EXPECT_EQ(StatusOf(control), (Status{c.account, c.account, c.files & 0660}));
  }
}

}  // namespace
