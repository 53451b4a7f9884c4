// A root run against an account that means harm: one that can write into
// PVKPATH (nothing it writes there is read: the run stops first), and one
// that owns a message area of its own (a record naming it is left alone).
// Every file outside the configured areas keeps its bytes, owner and mode,
// and the areas stay whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "binary_runner.h"
#include "board_fixture.h"
#include "messages/undo_record.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ConfiguredBoard;
using testing_support::HeaderWithNumber;
using testing_support::ReadBytes;
using testing_support::RunBinary;
using testing_support::RunResult;
using testing_support::WriteBytes;

constexpr uid_t kNobody = 65534;

// Every entry below root: its owner, mode and kind, and a file's bytes or a
// link's target.
std::map<std::string, std::string> OwnedTree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    std::string what = std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " " +
                       std::to_string(st.st_mode) + " ";
    if (S_ISLNK(st.st_mode)) {
      what += "link to " + fs::read_symlink(entry.path()).string();
    } else if (S_ISREG(st.st_mode)) {
      what += ReadBytes(entry.path());
    }
    tree[fs::relative(entry.path(), root).string()] = what;
  }
  return tree;
}

// A board of root's, a secret of root's that the attacker cannot even list,
// a stand-in for a system file, and the attacker's own message area whose
// GTMSGS is a link to the secret.
struct AttackedBoard : ConfiguredBoard {
  fs::path secret = board.dir / "secret";
  fs::path system = board.dir / "etc";
  fs::path own = board.dir / "nobodys" / "area";
  fs::path drop = board.dir / "drop";  // files the attacker copies from

  AttackedBoard() : ConfiguredBoard("ALL") {
    board.WriteUsers({{"JANE CITIZEN", "19960305", "Perth", "20", "19700315"}});
    WriteBytes(secret / "00001.MES", "root's own text\r\n");
    WriteBytes(system / "passwd", "root:x:0:0::/root:/bin/sh\n");
    fs::create_directories(own);
    WriteBytes(own / "MESSAGE.CTL", HeaderWithNumber(1));
    fs::create_symlink(secret, own / "GTMSGS");
    fs::create_directories(drop);
    ::chmod(board.dir.path.c_str(), 0755);
    ::chmod(secret.c_str(), 0700);
    ::chmod((secret / "00001.MES").c_str(), 0600);
    ::chmod(drop.c_str(), 0755);
    EXPECT_EQ(::chown(own.parent_path().c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(::chown(own.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(::chown((own / "MESSAGE.CTL").c_str(), kNobody, kNobody), 0);
  }

  // A file for the attacker to copy into PVKPATH.
  std::string Drop(const std::string& name, const std::string& bytes) {
    WriteBytes(drop / name, bytes);
    ::chmod((drop / name).c_str(), 0644);
    return (drop / name).string();
  }

  // A command run as nobody; true when it did what it was asked.
  static bool AsNobody(const std::string& command) {
    return testing_support::RunShell(
               "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups "
               "/bin/sh -c '" +
               command + "' 2>/dev/null")
               .status == 0;
  }

  std::string Undo(const candela::UndoRecord& record) {
    return Drop("candela.undo", candela::EncodeUndoRecord(record));
  }

  // A record that names the attacker's area: taken as it says, it would
  // delete the secret text file through the planted link.
  candela::UndoRecord DeleteTheSecret() const {
    candela::UndoRecord record;
    record.area = own.string();
    record.number = 2;
    record.controlLength = record.recordOffset = 128;
    record.header = HeaderWithNumber(2);
    record.textFileExisted = false;
    return record;
  }

  // A record that, taken as it says, would cut the greeting area's control
  // file to nothing.
  candela::UndoRecord CutTheGreetings() const {
    candela::UndoRecord record;
    record.area = greetings.string();
    record.number = 40;
    record.count = 2;
    record.controlLength = record.recordOffset = 0;
    record.header = ReadBytes(greetings / "MESSAGE.CTL");
    return record;
  }
};

class Attacks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as root against nobody";
    if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is not installed";
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

// With a PVKPATH that others may write, whatever the attacker put there is
// never read: the run stops at once and the whole board is as it was.
TEST_F(Attacks, WhatAnotherAccountWroteIntoPvkpathIsNeverRead) {
  struct Case {
    const char* what;
    std::function<std::string(AttackedBoard&)> command;  // run as nobody
  } cases[] = {
      {"an undo record naming the attacker's area",
       [](AttackedBoard& b) {
         return "cp " + b.Undo(b.DeleteTheSecret()) + " " + b.board.program.string();
       }},
      {"an undo record cutting the greeting area",
       [](AttackedBoard& b) {
         return "cp " + b.Undo(b.CutTheGreetings()) + " " + b.board.program.string();
       }},
      {"a candela.cfg swapped for one that writes over a system file",
       [](AttackedBoard& b) {
         const std::string cfg =
             b.Drop("candela.cfg", "\r\n" + b.greetings.string() + "\r\n" + b.system.string() +
                                       "\r\npasswd\r\nALL\r\n");
         return "mv " + b.board.program.string() + "/candela.cfg " + b.drop.string() +
                "/old.cfg; cp " + cfg + " " + b.board.program.string() + "/candela.cfg";
       }},
      {"listing files planted where the scratch files go",
       [](AttackedBoard& b) {
         const std::string rpt = b.Drop("candela.rpt", "\x1B[2J\x1B]0;owned\x07\r\n");
         return "cp " + rpt + " " + b.board.program.string() + "/candela.rpt; ln -s " +
                (b.system / "passwd").string() + " " + b.board.program.string() + "/msg2sys.lst";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AttackedBoard run;
    ::chmod(run.board.program.c_str(), 0777);  // nothing said it must be private
    ::chmod(run.drop.c_str(), 0777);
    ASSERT_TRUE(AttackedBoard::AsNobody(c.command(run)));
    const auto attacked = OwnedTree(run.board.dir.path);
    RunResult result = run.Run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "candela: PVKPATH is writable by other accounts: " +
                              run.board.program.string() + " (chmod go-w)\n");
    EXPECT_EQ(OwnedTree(run.board.dir.path), attacked);
  }
}

// A private PVKPATH keeps the attacker out; a record that names an area
// candela.cfg does not (restored from elsewhere, or left by another
// configuration) is left alone and kept, and the run goes on.
TEST_F(Attacks, ARecordNamingAnAreaNotConfiguredTouchesNothingThere) {
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cutting the greetings" : "deleting the secret");
    AttackedBoard run;
    EXPECT_FALSE(AttackedBoard::AsNobody("cp " + run.Undo(run.DeleteTheSecret()) + " " +
                                         run.board.program.string()))
        << "nobody may write into a private PVKPATH";
    const candela::UndoRecord record = cut ? run.CutTheGreetings() : run.DeleteTheSecret();
    WriteBytes(run.board.program / "candela.undo", candela::EncodeUndoRecord(record));
    auto before = OwnedTree(run.board.dir.path);
    RunResult result = run.Run();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find(" was left alone: "), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("Writing Msg #42 To JANE CITIZEN\n"), std::string::npos);
    auto after = OwnedTree(run.board.dir.path);
    // Outside the configured areas and PVKPATH nothing changed; in the
    // greeting area the greeting was added after what stood there.
    for (auto* tree : {&before, &after}) {
      std::erase_if(*tree, [](const auto& entry) {
        return entry.first.rfind("greetings", 0) == 0 || entry.first.rfind("sysop", 0) == 0 ||
               entry.first.rfind("candela", 0) == 0 || entry.first.rfind("bulletins", 0) == 0;
      });
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(ReadBytes(run.secret / "00001.MES"), "root's own text\r\n");
    const std::string control = ReadBytes(run.greetings / "MESSAGE.CTL");
    ASSERT_EQ(control.size(), 3u * 128);
    EXPECT_EQ(control.substr(0, 256), HeaderWithNumber(40) + HeaderWithNumber(41));
    EXPECT_EQ(ReadBytes(run.board.program / "candela.undo.left"),
              candela::EncodeUndoRecord(record));
  }
}

}  // namespace
