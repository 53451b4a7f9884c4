// The program's own directory must be private: a run, a dry run and a check
// refuse a PVKPATH, candela.cfg, candela.skip or candela.undo that another account could
// have written, before they read anything there, and write nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "binary_runner.h"
#include "board_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ConfiguredBoard;
using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TreeSnapshot;
using testing_support::WriteBytes;

// Builds a fresh board for each table row, spoils one path through the row's expose and asks its
// problem for the sentence the binary must give. A plain run, a dry run and a check then start on
// that same board, which works because none of them may change it: a tree snapshot is compared
// after each one. The runs must put the sentence on stderr, the check in its report on stdout,
// each with status 1.
TEST(PrivateFiles, AnythingOthersCouldWriteStopsEveryKindOfRun) {
  if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  // Giving a file to another account takes root, so an ordinary user's test run covers just the
  // five rows about mode bits.
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    bool needsRoot;
    std::function<void(const ConfiguredBoard&)> expose;
    std::function<std::string(const ConfiguredBoard&)> problem;
  };
  auto program = [](const ConfiguredBoard& b) { return b.board.program.string(); };
  const Case cases[] = {
      {"a group-writable PVKPATH", false,
       [](const ConfiguredBoard& b) { ::chmod(b.board.program.c_str(), 0775); },
       [&](const ConfiguredBoard& b) {
         return "PVKPATH is writable by other accounts: " + program(b) + " (chmod go-w)";
       }},
      {"a sticky world-writable PVKPATH", false,
       [](const ConfiguredBoard& b) { ::chmod(b.board.program.c_str(), 01777); },
       [&](const ConfiguredBoard& b) {
         // The sticky bit restricts deleting and renaming, yet others could still add files here,
         // so 01777 must earn the same text as 0775.
         return "PVKPATH is writable by other accounts: " + program(b) + " (chmod go-w)";
       }},
      {"a world-writable candela.cfg", false,
       [](const ConfiguredBoard& b) { ::chmod((b.board.program / "candela.cfg").c_str(), 0666); },
       [&](const ConfiguredBoard& b) {
         return "candela.cfg in PVKPATH is writable by other accounts: " + program(b) +
                "/candela.cfg (chmod go-w)";
       }},
      {"a group-writable undo record", false,
       [](const ConfiguredBoard& b) {
         // Content plays no part in the expected text, so an empty record will do. Mode 0620 lets
         // the group write but not read: write permission alone must be enough.
         WriteBytes(b.board.program / "candela.undo", "");
         ::chmod((b.board.program / "candela.undo").c_str(), 0620);
       },
       [&](const ConfiguredBoard& b) {
         return "candela.undo in PVKPATH is writable by other accounts: " + program(b) +
                "/candela.undo (chmod go-w)";
       }},
      {"a group-writable candela.skip", false,
       [](const ConfiguredBoard& b) {
         WriteBytes(b.board.program / "candela.skip", "JANE CITIZEN\r\n");
         ::chmod((b.board.program / "candela.skip").c_str(), 0664);
       },
       [&](const ConfiguredBoard& b) {
         return "candela.skip in PVKPATH is writable by other accounts: " + program(b) +
                "/candela.skip (chmod go-w)";
       }},
      {"a candela.skip of another account", true,
       [](const ConfiguredBoard& b) {
         WriteBytes(b.board.program / "candela.skip", "JANE CITIZEN\r\n");
         // Checked because a failed chown would leave the file with the test's own account, and
         // the mismatch below would then mislead.
         EXPECT_EQ(::chown((b.board.program / "candela.skip").c_str(), 65534, 65534), 0);
       },
       [&](const ConfiguredBoard& b) {
         return "candela.skip in PVKPATH belongs to another account: " + program(b) +
                "/candela.skip (chown root, or run candela as its owner)";
       }},
      {"a PVKPATH of another account", true,
       [](const ConfiguredBoard& b) {
         // chown is not recursive: the directory changes hands while the files in it keep their
         // owner, so the expected text names PVKPATH itself.
         EXPECT_EQ(::chown(b.board.program.c_str(), 65534, 65534), 0);
       },
       [&](const ConfiguredBoard& b) {
         return "PVKPATH belongs to another account: " + program(b) +
                " (chown root, or run candela as its owner)";
       }},
      {"a candela.cfg of another account", true,
       [](const ConfiguredBoard& b) {
         EXPECT_EQ(::chown((b.board.program / "candela.cfg").c_str(), 65534, 65534), 0);
       },
       [&](const ConfiguredBoard& b) {
         return "candela.cfg in PVKPATH belongs to another account: " + program(b) +
                "/candela.cfg (chown root, or run candela as its owner)";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) continue;
    ConfiguredBoard run("ALL");
    run.board.WriteUsers({{"JANE CITIZEN", "19960305", "Perth", "20", "19700315"}});
    c.expose(run);
    const std::string problem = c.problem(run);
    // Taken after expose, whose own new files would otherwise count as changes made by the run.
    const auto before = TreeSnapshot(run.board.dir.path);
    for (const char* argument : {"", "--dry-run"}) {
      RunOptions options = run.Options();
      // An empty string stands for no argument at all; it is not passed on as an empty one.
      if (*argument) options.arguments = {argument};
      RunResult result = RunBinary(CANDELA_BINARY, options);
      EXPECT_EQ(result.status, 1) << argument;
      EXPECT_EQ(result.err, "candela: " + problem + "\n") << argument;
      EXPECT_EQ(result.out.find("Writing Msg"), std::string::npos) << argument;
      EXPECT_EQ(TreeSnapshot(run.board.dir.path), before) << argument;
    }
    RunOptions options = run.Options();
    options.arguments = {"--check"};
    RunResult check = RunBinary(CANDELA_BINARY, options);
    EXPECT_EQ(check.status, 1);
    // Compared whole, so a second problem or an extra line fails too. The label "PVKPATH: " comes
    // first even when the sentence concerns a file in it.
    EXPECT_EQ(check.out, "GTPATH: " + run.board.host.string() + "\nPVKPATH: " + program(run) +
                             "\nPVKPATH: " + problem +
                             "\nResult: a run would stop: 1 problem above\n");
    EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);
  }
}

}  // namespace
