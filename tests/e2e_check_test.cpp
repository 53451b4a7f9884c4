// --check on the real binary: one line per check, nothing written, and a
// failing check for every board on which a run really stops, naming the
// same path in the same words as the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "binary_runner.h"
#include "board_fixture.h"
#include "messages/undo_record.h"

namespace {

using testing_support::ConfiguredBoard;
using testing_support::HeaderWithNumber;
using testing_support::ReadOnlyMount;
using testing_support::ReadOnlyMountsWork;
using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TreeSnapshot;
using testing_support::WriteBytes;

// The board behind the check tests. JANE CITIZEN and OLD TIMER share the 15 March birthday and
// level 20, but OLD TIMER's second field is more than a year old, and ANN ADAMS was born on 1
// January. On 15 March 1996 the report is therefore expected to count 2 birthdays and only 1 user
// to greet.
struct CheckBoard : ConfiguredBoard {
  CheckBoard() : ConfiguredBoard("10 20 30") {
    board.WriteUsers({{"ANN ADAMS", "19960305", "Perth", "20", "19700101"},
                      {"JANE CITIZEN", "19960305", "Perth", "20", "19700315"},
                      {"OLD TIMER", "19950101", "Hobart", "20", "19500315"}});
  }
  // Starts from the board's own options and replaces only the arguments, so a plain run made with
  // Options() sees the same environment. What is passed in `more` follows --check on the command
  // line.
  RunResult Check(std::vector<std::string> more = {}) const {
    RunOptions options = Options();
    options.arguments = {"--check"};
    options.arguments.insert(options.arguments.end(), more.begin(), more.end());
    return RunBinary(CANDELA_BINARY, options);
  }
};

// The expected texts name a fixed day and count that day's birthdays, so these tests mean nothing
// under the real clock and are skipped when the faketime library is not found.
class Checks : public ::testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running at all, so the tests need no check of
  // their own.
  void SetUp() override {
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
};

TEST_F(Checks, AGoodBoard) {
  CheckBoard run;
  // Taken before the check and compared after it: this is what proves that --check leaves nothing
  // behind, scratch files and message numbers included.
  auto before = TreeSnapshot(run.board.dir.path);
  RunResult result = run.Check();
  const std::string dir = run.board.dir.str();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // The whole output is compared, not searched, so an added, missing or reordered line fails here.
  // A new check has to be entered at its place in this text.
  EXPECT_EQ(result.out,
            "GTPATH: " + dir + "/gt\n" +                            //
                "PVKPATH: " + dir + "/candela\n" +                  //
                "Date: Friday, 15th March 1996\n" +                 //
                "gt.cnf: LR directory " + dir + "/lr\n" +           //
                "candela.cfg: " + dir + "/candela/candela.cfg\n" +  //
                "SCHEDULE.BBS: node 012/345\n" +                    //
                "sysop.bbs: 1 line: the board's name comes from NODELIST.BBS\n" +
                "NODELIST.BBS: the line of node 012/345\n" +
                "Board and sysop: board The Test Board, sysop Sam Sysop\n" +
                "Greeting filter: 10 20 30\n" + "User file: " + dir +
                "/gt/_user.ctl: 3 user records, 2 birthdays today, 1 user to greet\n" +
                "Greeted levels: 20: every level in the user file\n" + "Greeting area: " + dir +
                "/greetings: message #42 for 1 greeting today\n" + "Listing area: " + dir +
                "/sysop: message #8 for 1 listing today\n" + "Bulletins: " + dir +
                "/bulletins/BIRTHDAY and " + dir + "/bulletins/BIRTHDAY.cbs\n" +
                "Scratch files: " + dir + "/candela: candela.rpt and msg2sys.lst can be made\n" +
                "Today 15/03/96: nothing posted yet; a run posts greeting #42 and listing #8\n" +
                "Result: a run would complete\n");
  EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);

  // Another day, in a terminal: plain lines still, and that day's birthdays.
  RunOptions options = run.Options();
  // The date given on the command line takes the place of the faked one. None of the three users
  // was born on 2 January, hence 0 birthdays and no greeting.
  options.arguments = {"--check", "--date=1996-01-02"};
  // The terminal itself turns each "\n" into "\r\n", which is why the lines looked for below end
  // that way while the other tests expect a bare "\n".
  options.terminal = true;
  RunResult another = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(another.status, 0);
  // Colours and cursor movements all start with the escape byte, so its absence shows that the
  // lines stay plain on a terminal too.
  EXPECT_EQ(another.out.find('\x1b'), std::string::npos);
  EXPECT_NE(another.out.find("Date: Tuesday, 2nd January 1996\r\n"), std::string::npos);
  EXPECT_NE(another.out.find("3 user records, 0 birthdays today, 0 users to greet\r\n"),
            std::string::npos);
  EXPECT_NE(another.out.find("/greetings: next message #42, no greeting today\r\n"),
            std::string::npos);
  EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);
}

// A stopped run's undo record: the check says what the next run will do
// with it, counts the numbers as they will be after it, fails where a run
// leaves the record alone, and names a record kept aside; the run on the
// same board does as the check said.
TEST_F(Checks, AnUndoRecordIsJudgedAsTheNextRunWillActOnIt) {
  // Leaves the journal of a run that died while posting message #42 to `area`. It writes only the
  // journal; whether the header of #42 is in the control file as well is up to the case, and that
  // decides whether the post counts as begun.
  auto killedPost = [](const CheckBoard& b, const std::string& area) {
    candela::UndoRecord record;
    record.area = area;
    record.number = 42;
    // The control file was two headers of 128 bytes long, those of messages 40 and 41, before the
    // post. The new header goes right behind them, so the old length and the offset of the record
    // are both 256.
    record.controlLength = 256;
    record.recordOffset = 256;
    record.header = HeaderWithNumber(42);
    // No text file stood at the message's place before the post, so taking the post out means
    // having no such file afterwards.
    record.textFileExisted = false;
    WriteBytes(b.board.program / "candela.undo", candela::EncodeUndoRecord(record));
  };
  // One state of the journal with what is expected of the check, of the dry run and of the real
  // run. The texts hold marks such as @G that are filled in per board, because each board has its
  // own directory.
  const struct Case {
    const char* what;
    std::function<void(const CheckBoard&)> leave;
    // A leading '!' marks a line whose path does not come first: what follows the '!' is then
    // compared as all that stands after "Undo record: ".
    std::string line;  // after "Undo record: <path>: "; empty: no line
    // May differ from runStatus: a record that a run leaves alone fails the check with 1, although
    // the run itself completes with 0.
    int checkStatus;
    std::string runSays;  // after "candela: ", empty: nothing on standard error
    // Holds for the dry run as well as the real one. A 0 also turns on the tests that the greeting
    // is still numbered 42.
    int runStatus;
  } cases[] = {
      {"a post killed after its header",
       [&](const CheckBoard& b) {
         // Journal and control file agree here: the header of #42 has been written. It has to come
         // out before the next run numbers its greeting, otherwise that greeting would become #43
         // and not #42.
         killedPost(b, b.greetings.string());
         WriteBytes(b.greetings / "MESSAGE.CTL",
                    HeaderWithNumber(40) + HeaderWithNumber(41) + HeaderWithNumber(42));
       },
       "a run was stopped while posting to @G (message #42): the next run takes that post out "
       "again",
       0, "an unfinished post to @G (message #42) was taken out again", 0},
      {"a post killed before its header",
       [&](const CheckBoard& b) { killedPost(b, b.greetings.string()); },
       "a run was stopped before its post to @G (message #42) began: the next run finds nothing "
       "to put back",
       0, "an unfinished post to @G (message #42) had not begun: nothing to put back", 0},
      {"a post to an area candela.cfg does not name",
       [&](const CheckBoard& b) {
         // Laid out like a real message area and holding the very message the record names, so the
         // only ground for leaving it alone is that candela.cfg does not name it.
         std::filesystem::create_directories(b.board.dir / "elsewhere" / "GTMSGS");
         WriteBytes(b.board.dir / "elsewhere" / "MESSAGE.CTL",
                    HeaderWithNumber(41) + HeaderWithNumber(42));
         killedPost(b, (b.board.dir / "elsewhere").string());
       },
       "a post to @E (message #42) that a run leaves alone: candela.cfg names no such message "
       "area",
       1,
       "an unfinished post to @E (message #42) was left alone: candela.cfg names no such message "
       "area; its undo record is kept as @P/candela.undo.left",
       0},
      {"an empty journal",
       [](const CheckBoard& b) { WriteBytes(b.board.program / "candela.undo", ""); }, "", 0, "", 0},
      {"a record cut short",
       [&](const CheckBoard& b) {
         // Writes a complete record first and then keeps its first 40 bytes, as a journal would
         // look if the run stopped while writing it. Like the empty journal, it is expected to be
         // passed over in silence by both check and run.
         killedPost(b, b.greetings.string());
         const auto path = b.board.program / "candela.undo";
         WriteBytes(path, testing_support::ReadBytes(path).substr(0, 40));
       },
       "", 0, "", 0},
      {"a link left dangling at the journal's name",
       [](const CheckBoard& b) {
         // The target does not exist, so a test for existence that follows links would report that
         // there is no journal. The expected failure needs a look at the link itself.
         std::filesystem::create_symlink(b.board.dir / "gone", b.board.program / "candela.undo");
       },
       "!Path/File access error: @P/candela.undo (PVKPATH; it is a symbolic link)", 1,
       "Path/File access error: @P/candela.undo (PVKPATH; it is a symbolic link)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new board for each case, because the real run at the end of the loop changes it.
    CheckBoard run;
    c.leave(run);
    // Puts this board's paths in place of the marks, so that one table serves boards in different
    // directories.
    auto fill = [&run](std::string text) {
      for (const auto& [mark, path] :
           {std::pair<std::string, std::string>{"@G", run.greetings.string()},
            {"@E", (run.board.dir / "elsewhere").string()},
            {"@P", run.board.program.string()}}) {
        // Each search starts again at the beginning of the text, which replaces repeated marks
        // too. It ends only if no path contains the mark it stands for.
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
          text.replace(at, 2, path);
      }
      return text;
    };
    // Taken after the case has set up its journal, so the journal itself must also survive the
    // check and the dry run unchanged.
    auto before = TreeSnapshot(run.board.dir.path);
    RunResult result = run.Check();
    EXPECT_EQ(result.status, c.checkStatus) << result.out;
    // The leading newline ties the match to the start of a line. Without a colon the text also
    // finds "Undo record kept", so a case that expects no line rules out both kinds.
    const std::size_t undo = result.out.find("\nUndo record");
    if (c.line.empty()) {
      EXPECT_EQ(undo, std::string::npos) << result.out;
    } else if (c.line[0] == '!') {
      // The '!' is dropped and the rest is the complete line, since the path here stands behind
      // the error's words.
      EXPECT_NE(result.out.find("\nUndo record: " + fill(c.line.substr(1)) + "\n"),
                std::string::npos)
          << result.out;
    } else {
      EXPECT_NE(result.out.find("\nUndo record: " + run.board.program.string() +
                                "/candela.undo: " + fill(c.line) + "\n"),
                std::string::npos)
          << result.out;
    }
    // The numbers are those of the area as the next run leaves it.
    if (c.runStatus == 0) {
      // In the first case the control file still ends in #42 while the check runs. Reporting 42
      // and not 43 shows that the check counts as if the unfinished post were already gone.
      EXPECT_NE(result.out.find("/greetings: message #42 for 1 greeting today\n"),
                std::string::npos)
          << result.out;
    }
    EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);
    RunOptions dryOptions = run.Options();
    // The dry run has to reach the same status and the same number as the real run, yet leave the
    // tree as it was, which the second comparison with `before` shows.
    dryOptions.arguments = {"--dry-run"};
    RunResult dry = RunBinary(CANDELA_BINARY, dryOptions);
    EXPECT_EQ(dry.status, c.runStatus);
    if (c.runStatus == 0) {
      EXPECT_NE(dry.out.find("Writing Msg #42 To JANE CITIZEN\n"), std::string::npos) << dry.out;
    }
    EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);

    // Comes last because it is the only step of the loop that may change the board; the check and
    // the dry run must both see the journal as it was left.
    RunResult real = run.Run();
    EXPECT_EQ(real.status, c.runStatus);
    // Standard error is compared as a whole, so a case with empty runSays also proves that the run
    // says nothing there.
    EXPECT_EQ(real.err, c.runSays.empty() ? "" : "candela: " + fill(c.runSays) + "\n");
    if (c.runStatus == 0) {
      EXPECT_NE(real.out.find("Writing Msg #42 To JANE CITIZEN\n"), std::string::npos) << real.out;
    }
  }
}

// A record that a run kept aside is named while it is there, and fails nothing.
TEST_F(Checks, AnUndoRecordKeptAsideIsNamed) {
  CheckBoard run;
  // Message 41 was posted without its text, and 42 came after it.
  WriteBytes(run.greetings / "MESSAGE.CTL",
             HeaderWithNumber(40) + HeaderWithNumber(41) + HeaderWithNumber(42));
  // Describes the second of the three headers: #40 takes bytes 0 to 127, so the record of #41
  // starts at 128, which was also the file's length before that post. With #42 behind it, cutting
  // the file back to 128 bytes would lose a later message.
  candela::UndoRecord record;
  record.area = run.greetings.string();
  record.number = 41;
  record.controlLength = 128;
  record.recordOffset = 128;
  record.header = HeaderWithNumber(41);
  // The name ends in .left: this is the record that was put aside, not a journal for the next run
  // to act on.
  WriteBytes(run.board.program / "candela.undo.left", candela::EncodeUndoRecord(record));
  RunResult result = run.Check();
  // The file asks for the sysop's attention but does not stop a run, so the status stays 0.
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_NE(result.out.find("\nUndo record kept: " + run.board.program.string() +
                            "/candela.undo.left: a post to " + run.greetings.string() +
                            " (message #41) that could not be taken out; without a text: #41; "
                            "remove the file once that is seen to\n"),
            std::string::npos)
      << result.out;
}

TEST_F(Checks, AMissingVariable) {
  CheckBoard run;
  RunOptions options = run.Options();
  options.arguments = {"--check"};
  // Replaces the whole list of variables, which leaves GTPATH out. PVKPATH stays, to show that the
  // check goes on to the second variable after the first has failed.
  options.env = {"PVKPATH=" + run.board.program.string()};
  RunResult result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 1);
  // The output ends after the two variables: without GTPATH no later check is reported, and the
  // missing variable counts as one problem, not one for each file that depends on it.
  EXPECT_EQ(result.out,
            "GTPATH: not set: the host's directory, e.g. GTPATH=/srv/bbs/gt (see candela(1))\n"
            "PVKPATH: " +
                run.board.program.string() + "\nResult: a run would stop: 1 problem above\n");
}

// Each broken board makes a real run stop with "candela: <words>: <path>
// (<origin>; <cause>)"; the check, made first, fails on the same line, once,
// and leaves the tree as it was.
// A bulletin's name is renamed over, never written through: a link there,
// even to a directory, is replaced by the bulletin, and the check says so.
TEST_F(Checks, ALinkAtABulletinsNameIsReplaced) {
  namespace fs = std::filesystem;
  CheckBoard run;
  fs::create_directory(run.board.dir / "elsewhere");
  // The link leads to an existing directory, the case in which opening the name for writing would
  // fail but renaming a file over it works.
  fs::create_directory_symlink(run.board.dir / "elsewhere", run.bulletins / "BIRTHDAY.cbs");
  RunResult check = run.Check();
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_NE(check.out.find("\nResult: a run would complete\n"), std::string::npos) << check.out;
  RunResult real = run.Run();
  EXPECT_EQ(real.status, 0) << real.err;
  // symlink_status looks at the name itself. Plain status would follow a link and could not tell a
  // replaced link from one that is still there.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(run.bulletins / "BIRTHDAY.cbs")));
  // An empty directory shows that the bulletin did not end up inside the link's target.
  EXPECT_TRUE(fs::is_empty(run.board.dir / "elsewhere"));
}

TEST_F(Checks, BrokenBoards) {
  using Board = ConfiguredBoard;
  namespace fs = std::filesystem;
  const std::string line2 = "candela.cfg line 2: the greeting area";
  const std::string line1 = "candela.cfg line 1: the listing area";
  const std::string line3 = "candela.cfg line 3: the bulletin directory";
  // One fault on an otherwise good board. The same problem text is expected from the check and
  // from the run, so a case fails as soon as their words differ.
  struct Case {
    // The label in front of the colon on the check's line. The run's message does not carry it.
    std::string what;  // the check that fails
    std::function<void(Board&)> breakIt;
    // The problem: @G the greeting area, @L the listing area, @B the
    // bulletins, @H GTPATH, @P PVKPATH, @D the board's directory.
    std::string problem;
    // A directory mounted read-only for the check and the run (as root, in
    // a mount namespace of their own); empty: none.
    std::string readOnly = "";
  } cases[] = {
      {"gt.cnf", [](Board& b) { fs::remove(b.board.host / "gt.cnf"); },
       "File not found: @H/gt.cnf (GTPATH)"},
      {"candela.cfg", [](Board& b) { fs::remove(b.board.program / "candela.cfg"); },
       "File not found: @P/candela.cfg (PVKPATH)"},
      {"Left out", [](Board& b) { fs::create_directory(b.board.program / "candela.skip"); },
       "Path/File access error: @P/candela.skip (PVKPATH; it is a directory)"},
      {"SCHEDULE.BBS", [](Board& b) { fs::remove(b.board.host / "SCHEDULE.BBS"); },
       "File not found: @H/SCHEDULE.BBS (GTPATH)"},
      {"sysop.bbs",
       [](Board& b) {
         // Removing the file first frees the name for a directory, so the path exists but cannot
         // be read as a file.
         fs::remove(b.board.host / "sysop.bbs");
         fs::create_directory(b.board.host / "sysop.bbs");
       },
       "Path/File access error: @H/sysop.bbs (GTPATH; it is a directory)"},
      {"NODELIST.BBS", [](Board& b) { fs::remove(b.board.host / "NODELIST.BBS"); },
       "File not found: @H/NODELIST.BBS (GTPATH)"},
      {"User file",
       [](Board& b) {
         fs::remove(b.board.host / "_user.ctl");
         fs::create_directory(b.board.host / "_user.ctl");
       },
       "Path/File access error: @H/_user.ctl (GTPATH; it is a directory)"},
      // A directory of the environment that is not there is said once.
      {"gt.cnf", [](Board& b) { fs::remove_all(b.board.host); },
       "Path not found: @H/gt.cnf (GTPATH; no such directory: @H)"},
      {"gt.cnf",
       [](Board& b) {
         // An empty file takes the place of the host's directory, so the path fails because one of
         // its parts is no directory, not because it is missing. The cause in parentheses has to
         // tell the two apart.
         fs::remove_all(b.board.host);
         WriteBytes(b.board.host, "");
       },
       "Path not found: @H/gt.cnf (GTPATH; not a directory: @H)"},
      {"candela.cfg", [](Board& b) { fs::remove_all(b.board.program); },
       "Path not found: @P/candela.cfg (PVKPATH; no such directory: @P)"},
      {"Greeting area", [](Board& b) { fs::remove_all(b.greetings / "GTMSGS"); },
       "Path not found: @G/GTMSGS (" + line2 + "; no such directory: @G/GTMSGS)"},
      {"Greeting area", [](Board& b) { fs::remove(b.greetings / "MESSAGE.CTL"); },
       "File not found: @G/MESSAGE.CTL (" + line2 + ")"},
      {"Greeting area", [](Board& b) { fs::remove_all(b.greetings); },
       "Path not found: @G/MESSAGE.CTL (" + line2 + "; no such directory: @G)"},
      {"Greeting area",
       [](Board& b) {
         // The last message already has number 32767, the largest a signed 16-bit number holds, so
         // there is no number for the next greeting.
         WriteBytes(b.greetings / "MESSAGE.CTL", HeaderWithNumber(32766) + HeaderWithNumber(32767));
       },
       "Overflow: @G/MESSAGE.CTL (" + line2 + ")"},
      {"Greeting area",
       [](Board& b) { fs::create_directory(b.greetings / "GTMSGS" / "00005.MES"); },
       "Path/File access error: @G/GTMSGS/00005.MES (" + line2 + "; it is a directory)"},
      // Files the run writes in place are never a link or anything but a file.
      {"Greeting area",
       [](Board& b) {
         // The real file is moved aside and linked back, so reading through the link would still
         // give good headers. Only the link itself is at fault.
         fs::rename(b.greetings / "MESSAGE.CTL", b.board.dir / "kept.ctl");
         fs::create_symlink(b.board.dir / "kept.ctl", b.greetings / "MESSAGE.CTL");
       },
       "Path/File access error: @G/MESSAGE.CTL (" + line2 + "; it is a symbolic link)"},
      {"Listing area",
       [](Board& b) {
         // Opening a FIFO waits for the other end, so a program that opened this path without
         // looking at its type first could hang instead of reporting it.
         fs::remove(b.listing / "MESSAGE.CTL");
         ::mkfifo((b.listing / "MESSAGE.CTL").c_str(), 0644);
       },
       "Path/File access error: @L/MESSAGE.CTL (" + line1 + "; it is a FIFO)"},
      {"Greeting area",
       [](Board& b) {
         // The link's target exists, so this case differs from a dangling link: even a link that
         // could be written through is refused.
         WriteBytes(b.board.dir / "elsewhere.mes", "");
         fs::create_symlink(b.board.dir / "elsewhere.mes", b.greetings / "GTMSGS" / "00005.MES");
       },
       "Path/File access error: @G/GTMSGS/00005.MES (" + line2 + "; it is a symbolic link)"},
      {"Greeting area",
       [](Board& b) { ::mkfifo((b.greetings / "GTMSGS" / "00005.MES").c_str(), 0644); },
       "Path/File access error: @G/GTMSGS/00005.MES (" + line2 + "; it is a FIFO)"},
      {"Listing area", [](Board& b) { WriteBytes(b.listing / "MESSAGE.CTL", ""); },
       "Bad record number: @L/MESSAGE.CTL (" + line1 + ")"},
      // A last record that numbers nothing: no number is given after it.
      {"Greeting area",
       [](Board& b) {
         WriteBytes(b.greetings / "MESSAGE.CTL", HeaderWithNumber(41) + HeaderWithNumber(0));
       },
       "Bad record number: @G/MESSAGE.CTL (" + line2 + ")"},
      {"Greeting area",
       [](Board& b) {
         // The 256 zero bytes make two blank records of 128 bytes behind #41. The number is not
         // taken from the last good record before them.
         WriteBytes(b.greetings / "MESSAGE.CTL", HeaderWithNumber(41) + std::string(256, '\0'));
       },
       "Bad record number: @G/MESSAGE.CTL (" + line2 + ")"},
      // One area for both: the greeting takes 32767, the listing has no number
      // left; both lines name it.
      {"Listing area",
       [](Board& b) {
         // The last number is 32766, so one more post fits and a second does not. The failure
         // falls to the listing because the greeting is numbered first.
         WriteBytes(b.greetings / "MESSAGE.CTL", HeaderWithNumber(32765) + HeaderWithNumber(32766));
         b.board.WriteConfig(b.greetings.string(), b.greetings.string(), b.bulletins.string(),
                             "BIRTHDAY", "10 20 30");
       },
       "Overflow: @G/MESSAGE.CTL (" + line1 + ", " + line2 + ")"},
      {"Bulletins", [](Board& b) { fs::remove_all(b.bulletins); },
       "Path not found: @B/BIRTHDAY (" + line3 + "; no such directory: @B)"},
      // The host's LR directory as the bulletin directory: the plain one is a ".bbs".
      {"Bulletins",
       [](Board& b) {
         // The bulletin directory is set to the LR directory that gt.cnf names. It does not exist
         // on this board, so the message shows both the ".bbs" name and the two places the path
         // comes from.
         b.board.WriteConfig(b.listing.string(), b.greetings.string(),
                             (b.board.dir / "lr").string(), "BIRTHDAY", "10 20 30");
       },
       "Path not found: @D/lr/BIRTHDAY.bbs (" + line3 + ", gt.cnf: LR; no such directory: @D/lr)"},
      {"Bulletins", [](Board& b) { fs::create_directory(b.bulletins / "BIRTHDAY.cbs"); },
       "Path/File access error: @B/BIRTHDAY.cbs (" + line3 + "; it is a directory)"},
      {"Scratch files", [](Board& b) { fs::create_directory(b.board.program / "candela.rpt"); },
       "Path/File access error: @P/candela.rpt (PVKPATH; it is a directory)"},
      // What the words hide on a read-only mount.
      {"Bulletins", [](Board&) {},
       "Permission denied: @B/BIRTHDAY (" + line3 + "; read-only file system)", "@B"},
      {"Greeting area", [](Board&) {},
       "Permission denied: @G/MESSAGE.CTL (" + line2 + "; read-only file system)", "@G"},
  };
  // Asked once before the loop, since the answer is the same for every case.
  const bool canMount = ReadOnlyMountsWork();
  for (const Case& c : cases) {
    CheckBoard run;
    c.breakIt(run);
    // Does the same as in the undo test, with more marks: the listing area, the bulletins, the
    // host's directory and the board's own directory are named here too.
    auto fill = [&run](std::string text) {
      for (const auto& [mark, path] : {std::pair<std::string, fs::path>{"@G", run.greetings},
                                       {"@L", run.listing},
                                       {"@B", run.bulletins},
                                       {"@H", run.board.host},
                                       {"@P", run.board.program},
                                       {"@D", run.board.dir.path}}) {
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
          text.replace(at, 2, path.string());
      }
      return text;
    };
    const std::string problem = fill(c.problem);
    SCOPED_TRACE(problem);
    RunOptions options = run.Options();
    if (!c.readOnly.empty()) {
      // Leaves out only the cases that need a mount; the others still run without root.
      if (!canMount) continue;  // needs root and mount namespaces
      // Stored in the options that the check and the run share, so both meet the same read-only
      // directory.
      options.through = ReadOnlyMount(fill(c.readOnly));
    }
    auto before = TreeSnapshot(run.board.dir.path);
    options.arguments = {"--check"};
    RunResult check = RunBinary(CANDELA_BINARY, options);
    EXPECT_EQ(check.status, 1) << check.out;
    // The newlines on both sides make this a match of the whole line, with nothing before the
    // label or after the closing parenthesis.
    EXPECT_NE(check.out.find("\n" + c.what + ": " + problem + "\n"), std::string::npos)
        << check.out;
    // Exactly 1 problem, even where one fault hides several files: with the host's directory gone,
    // gt.cnf, SCHEDULE.BBS and the user file are all out of reach, yet only the first is counted.
    EXPECT_NE(check.out.find("\nResult: a run would stop: 1 problem above\n"), std::string::npos)
        << check.out;
    EXPECT_EQ(check.err, "");
    EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);

    // Only the arguments are cleared; environment and mount stay as they were for the check. The
    // run comes second so that the check sees the board before a run has touched it.
    options.arguments = {};
    RunResult real = RunBinary(CANDELA_BINARY, options);
    EXPECT_EQ(real.status, 1);
    EXPECT_EQ(real.err, "candela: " + problem + "\n");
  }
}

// Rights only show for a user who is not root: the check runs as nobody on
// a board whose greeting texts nobody may write.
TEST(ChecksAsNobody, AReadOnlyTextDirectory) {
  // Changing to another user takes root's rights, and root itself passes over the permission bits
  // this test relies on.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become nobody";
  if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is not installed";
  CheckBoard run;
  // Opens everything below the board's directory first, so that only the rights taken away further
  // down can fail. The iterator does not visit the starting directory, which therefore gets its
  // own chmod.
  for (auto& entry : std::filesystem::recursive_directory_iterator(run.board.dir.path))
    ::chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
  ::chmod(run.board.dir.path.c_str(), 0755);
  // The program's own directory is the running account's, and private.
  ::chmod(run.board.program.c_str(), 0755);
  ::chmod((run.board.program / "candela.cfg").c_str(), 0644);
  // 65534 is the number of nobody and has to match the one given to setpriv below. The test stops
  // here if the change fails, since the later results would then have another cause.
  ASSERT_EQ(::chown(run.board.program.c_str(), 65534, 65534), 0);
  ::chmod((run.greetings / "GTMSGS").c_str(), 0555);
  ::chmod((run.listing / "MESSAGE.CTL").c_str(), 0444);
  RunOptions options = run.Options();
  options.fakeTime.clear();  // faketime's shared memory is root's
  // With the faked clock switched off, the day has to come from the command line. 15 March is JANE
  // CITIZEN's birthday, so there is a greeting to post and a listing to go with it.
  options.arguments = {"--check", "--date=1996-03-15"};
  // Runs the program through setpriv as nobody. Root's supplementary groups are dropped too, as
  // they could still grant access.
  options.through = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  auto before = TreeSnapshot(run.board.dir.path);
  RunResult result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 1);
  // The directory is 0555, so the greeting's text file cannot be created in it, and the message
  // names the file and not the directory.
  EXPECT_NE(result.out.find("\nGreeting area: Permission denied: " +
                            (run.greetings / "GTMSGS" / "00005.MES").string() +
                            " (candela.cfg line 2: the greeting area)\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find(
                "\nListing area: Permission denied: " + (run.listing / "MESSAGE.CTL").string() +
                " (candela.cfg line 1: the listing area)\n"),
            std::string::npos)
      << result.out;
  // Both areas are reported: the check goes on after the first failure and counts the two
  // separately.
  EXPECT_NE(result.out.find("\nResult: a run would stop: 2 problems above\n"), std::string::npos);
  EXPECT_EQ(TreeSnapshot(run.board.dir.path), before);
}

}  // namespace
