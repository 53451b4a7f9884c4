// The undo record of a post and the journal that puts back a post that a
// killed run left half-made.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "files/file.h"
#include "messages/open_area.h"
#include "messages/post_journal.h"
#include "messages/posting.h"
#include "messages/undo_record.h"
#include "platform/time.h"
#include "run/candela.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HeaderWithNumber;
using testing_support::ReadBytes;
using testing_support::TreeSnapshot;
using testing_support::WriteBytes;

// A board with one area (last number 41, its text file ending in 1Ah) and
// the program's directory.
struct JournalBoard {
  // Declared first because members are initialised in declaration order: area and program are
  // built from root, so moving it below them would use a directory not yet made.
  testing_support::TempDir root;
  fs::path area = root / "AREA";
  fs::path program = root / "PVK";
  JournalBoard() {
    fs::create_directories(area / "GTMSGS");
    fs::create_directories(program);
    // Two records of 128 bytes, so the control file is 256 bytes long before any post, the figure
    // PostRecord gives as its length.
    WriteBytes(area / "MESSAGE.CTL", HeaderWithNumber(40) + HeaderWithNumber(41));
    // Ten messages share a text file: 41 is the first of 00005.MES and has slot 0, so a post of 42
    // goes into the same file as slot 1.
    WriteBytes(area / "GTMSGS" / "00005.MES", "\x18SOM0\r\nAn earlier message\r\n\x1A");
  }

  // The undo record of a post of count messages from 42, after the board's
  // two, its text begun over the end mark of 00005.MES as it stands now.
  candela::UndoRecord PostRecord(int count = 1) const {
    // Describes a post without making one. The text file is measured when this is called, so call
    // it before a test changes that file.
    candela::UndoRecord record;
    record.area = area.string();
    record.number = 42;
    record.count = count;
    // The two are equal because the control file ends on a whole record: the new header overwrites
    // nothing, and controlTail can stay empty.
    record.controlLength = record.recordOffset = 256;
    for (int i = 0; i < count; ++i) record.header += HeaderWithNumber(42 + i);
    record.textFileExisted = true;
    record.textLength = static_cast<std::int64_t>(fs::file_size(area / "GTMSGS" / "00005.MES"));
    // One byte back from the end: the text begins on the 1Ah, and textTail keeps that byte so that
    // undoing the post can restore it.
    record.textStart = record.textLength - 1;
    record.textTail = "\x1A";
    return record;
  }

  // A post in a child process that stops, as a killed run does, once its
  // undo record and its header are written; then what more is given.
  void KilledPost(const std::function<void()>& thenAlso = {}) {
    // Only the forking thread exists in the child, so a lock held by another thread at that moment
    // would stay held there for good.
    platform::StopTicker();
    pid_t child = ::fork();
    if (child == 0) {
      try {
        // The child starts the journal itself, as a separate run would; the parent starts its own
        // later and plays the next run.
        candela::StartPostJournal(program.string(), {area.string()});
        candela::OpenAreas areas;
        candela::Transaction post;
        candela::Begin(post, candela::AreaOf(areas, area.string()));
        candela::AddMessageHeader(post, "Jane Citizen", "Sam Sysop", "Happy Birthday", "12-21-94",
                                  "", '\x04', '\x01');
        // The undo record goes out before the header is written below. In the other order, a run
        // stopped between the two would leave a header that nothing describes.
        candela::JournalBeforePost(candela::UndoRecordOf(*post.area, post.place, 1, post.headers));
        files::File control =
            files::OpenFile((area / "MESSAGE.CTL").string(), files::OpenMode::kReadWrite);
        // Written directly rather than through the posting code, so the post stops exactly here.
        // At offset 256 it makes the control file 384 bytes long.
        files::WriteAt(control, post.place.recordOffset, post.headers);
        // Runs in the child, after the header, so its changes to the files are part of what the
        // stopped run leaves behind.
        if (thenAlso) thenAlso();
        ::_exit(0);  // killed: the message is never finished nor rolled back
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit status 2 means the child threw before reaching its stopping point. A failed ASSERT
    // leaves only this method, so callers still go on to their own checks.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
};

TEST(PostJournal, AKilledPostIsTakenOutByTheNextRun) {
  struct Case {
    const char* name;
    std::function<void(JournalBoard&)> thenAlso;
  } cases[] = {
      {"after its header", {}},
      {"after its text",
       [](JournalBoard& b) {
         // Drops the 1Ah and puts the new text in its place, the same layout PostRecord describes
         // with textStart one byte before the end.
         std::string text = ReadBytes(b.area / "GTMSGS" / "00005.MES");
         WriteBytes(b.area / "GTMSGS" / "00005.MES",
                    text.substr(0, text.size() - 1) + "\x18SOM1\r\nThe greeting\r\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::PinMoment(1994, 12, 21, 9, 5);
    JournalBoard board;
    const auto before = TreeSnapshot(board.area);
    // An empty function is passed on as an empty one. Wrapped in the lambda it would count as set,
    // and calling it would throw in the child and end it with status 2.
    board.KilledPost(c.thenAlso ? std::function<void()>([&] { c.thenAlso(board); })
                                : std::function<void()>());
    // Shows that the stopped post really left a third header, and the next line that it left a
    // record; without both, the comparison with the earlier snapshot would prove nothing.
    ASSERT_EQ(fs::file_size(board.area / "MESSAGE.CTL"), 3u * 128);
    ASSERT_GT(fs::file_size(board.program / candela::kUndoFileName), 0u);

    EXPECT_EQ(
        candela::StartPostJournal(board.program.string(), {board.area.string()}),
        "an unfinished post to " + board.area.string() + " (message #42) was taken out again");
    EXPECT_EQ(TreeSnapshot(board.area), before);
    // While the journal is open its file remains but is empty; only finishing the journal removes
    // it.
    EXPECT_EQ(fs::file_size(board.program / candela::kUndoFileName), 0u);
    candela::FinishPostJournal();
    EXPECT_FALSE(fs::exists(board.program / candela::kUndoFileName));
  }
}

TEST(PostJournal, MessagesPostedTogetherAreTakenOutTogether) {
  // Killed with the three headers written and the texts begun, or with the
  // one write of the headers cut short after the second.
  for (const std::string& written :
       {HeaderWithNumber(42) + HeaderWithNumber(43) + HeaderWithNumber(44),
        HeaderWithNumber(42) + HeaderWithNumber(43)}) {
    SCOPED_TRACE(written.size());
    testing_support::PinMoment(1994, 12, 21, 9, 5);
    JournalBoard board;
    const auto before = TreeSnapshot(board.area);
    const fs::path text = board.area / "GTMSGS" / "00005.MES";
    // Taken before the text file is changed below, so its length and overwritten byte are those
    // from before the post.
    const candela::UndoRecord record = board.PostRecord(3);
    WriteBytes(board.program / candela::kUndoFileName, candela::EncodeUndoRecord(record));
    WriteBytes(board.area / "MESSAGE.CTL", ReadBytes(board.area / "MESSAGE.CTL") + written);
    // Only the case with all three headers gets text, since the headers are written first. The
    // text breaks off inside the second message's opening mark.
    if (written.size() == 3 * 128) {
      const std::string old = ReadBytes(text);
      WriteBytes(text, old.substr(0, old.size() - 1) + "\x18SOM1\r\nThe first greeting\r\n\x18SOM");
    }
    // The range comes from the record's count, so it reads #42 to #44 even when only two of the
    // three headers reached the file.
    EXPECT_EQ(candela::StartPostJournal(board.program.string(), {board.area.string()}),
              "an unfinished post to " + board.area.string() +
                  " (messages #42 to #44) was taken out again");
    EXPECT_EQ(TreeSnapshot(board.area), before);
    candela::ClosePostJournal();
  }
}

TEST(PostJournal, AnAreaPostedToSinceIsLeftAsItIs) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  JournalBoard board;
  board.KilledPost();
  // Another poster numbered on past the half-made post.
  WriteBytes(board.area / "MESSAGE.CTL",
             ReadBytes(board.area / "MESSAGE.CTL") + HeaderWithNumber(43));
  // Taken with both the half-made header 42 and the later header 43 in place: cutting back to 256
  // bytes would lose the other poster's message too.
  const auto after = TreeSnapshot(board.area);
  const std::string record = ReadBytes(board.program / candela::kUndoFileName);
  // Its header stays without a text: named, and the record kept for the sysop.
  EXPECT_EQ(candela::StartPostJournal(board.program.string(), {board.area.string()}),
            "an unfinished post to " + board.area.string() +
                " (message #42) was left as it is: the area has changed since; message #42 "
                "there has no text; its undo record is kept as " +
                board.program.string() + "/candela.undo.left");
  EXPECT_EQ(TreeSnapshot(board.area), after);
  candela::ClosePostJournal();
  // The undo file may hold more bytes than its record. Decoding and encoding again gives the
  // record's own length, and just that much is expected in the kept file.
  EXPECT_EQ(ReadBytes(board.program / candela::kUndoKeptFileName),
            record.substr(0, candela::EncodeUndoRecord(*candela::DecodeUndoRecord(record)).size()));
  // An ASSERT, because the next line reads element 0, which an empty result would not have.
  ASSERT_EQ(candela::FindPostsKeptAside(board.program.string()).size(), 1u);
  EXPECT_EQ(candela::FindPostsKeptAside(board.program.string())[0].number, 42);
}

// A record is acted on only when it describes a post of this program's into
// a configured area and the files still hold what that post wrote: anything
// else changes no byte, and the record is kept aside for the sysop.
TEST(PostJournal, ARecordThatDoesNotFitItsAreaIsLeftAlone) {
  struct Case {
    const char* what;
    std::function<void(candela::UndoRecord&, JournalBoard&)> craft;
    std::string why;
  } cases[] = {
      {"an area candela.cfg does not name",
       [](candela::UndoRecord& r, JournalBoard& b) {
         // This area has a control file of its own, but StartPostJournal is given only the board's
         // area, and that alone must rule the record out.
         fs::create_directories(b.root / "OTHER" / "GTMSGS");
         WriteBytes(b.root / "OTHER" / "MESSAGE.CTL", HeaderWithNumber(41) + HeaderWithNumber(42));
         r.area = (b.root / "OTHER").string();
       },
       "candela.cfg names no such message area"},
      {"the whole control file taken for its header",
       [](candela::UndoRecord& r, JournalBoard& b) {
         // Acting on a control length of 0 would empty the file, taking the earlier messages 40
         // and 41 with the half-made one.
         r.controlLength = r.recordOffset = 0;
         r.header = ReadBytes(b.area / "MESSAGE.CTL");
         r.number = 40;
         r.count = 2;
       },
       "the record describes no post of this program's"},
      {"a header numbered otherwise than the record",
       [](candela::UndoRecord& r, JournalBoard&) { r.number = 41; },
       "the record describes no post of this program's"},
      {"a place other than after the last record",
       [](candela::UndoRecord& r, JournalBoard&) {
         // The record claims to have overwritten message 41 at offset 128 and carries its old
         // bytes. It is consistent in itself, but a post goes after the last record, at 256.
         r.recordOffset = 128;
         r.controlTail = HeaderWithNumber(41);
       },
       "the record describes no post of this program's"},
      {"a text start beyond the text file",
       [](candela::UndoRecord& r, JournalBoard& b) {
         // With a file of n bytes the record claims n + 50 before the post and a start at n + 49,
         // so there is nothing at that place to compare or put back.
         r.textLength =
             static_cast<std::int64_t>(fs::file_size(b.area / "GTMSGS" / "00005.MES")) + 50;
         r.textStart = r.textLength - 1;
       },
       "its text file is shorter than before the post"},
      {"another poster's text at the text's place",
       [](candela::UndoRecord& r, JournalBoard&) {
         // Byte 0 belongs to message 41, whose text opens with slot 0 where message 42 would have
         // slot 1. Undoing from here would leave a file of one byte, "x".
         r.textStart = 0;
         r.textTail = "x";
         r.textLength = 1;
       },
       "its text file holds what the post did not write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::PinMoment(1994, 12, 21, 9, 5);
    JournalBoard board;
    // A post of message 42 killed after its header.
    WriteBytes(board.area / "MESSAGE.CTL",
               HeaderWithNumber(40) + HeaderWithNumber(41) + HeaderWithNumber(42));
    candela::UndoRecord record = board.PostRecord();
    // Runs after the control file is written, as one case copies it into the record, and before
    // the snapshot, as another creates a second area.
    c.craft(record, board);
    const std::string bytes = candela::EncodeUndoRecord(record);
    // The record must decode, or it would be passed over as unreadable and the reason expected
    // below would never be reached.
    ASSERT_TRUE(candela::DecodeUndoRecord(bytes)) << "a record as a run writes it";
    WriteBytes(board.program / candela::kUndoFileName, bytes);
    // Covers the whole root and not just the area, so a change to the second area or the program's
    // directory shows as well.
    const auto before = TreeSnapshot(board.root.path);
    const std::string said =
        candela::StartPostJournal(board.program.string(), {board.area.string()});
    EXPECT_NE(said.find(" was left alone: " + c.why + "; its undo record is kept as " +
                        board.program.string() + "/candela.undo.left"),
              std::string::npos)
        << said;
    candela::ClosePostJournal();
    auto after = TreeSnapshot(board.root.path);
    // Erasing must remove exactly one entry, which also proves the kept record exists. The undo
    // file itself is left out on both sides, as its state may differ.
    EXPECT_EQ(after.erase("PVK/candela.undo.left"), 1u);
    after.erase("PVK/candela.undo");
    auto expected = before;
    expected.erase("PVK/candela.undo");
    EXPECT_EQ(after, expected);
    EXPECT_EQ(ReadBytes(board.program / candela::kUndoKeptFileName), bytes);
  }
}

TEST(PostJournal, ARecordWithoutAWriteOrCutShortChangesNothing) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  JournalBoard board;
  const auto before = TreeSnapshot(board.area);
  const candela::UndoRecord record = board.PostRecord();
  const std::string bytes = candela::EncodeUndoRecord(record);
  WriteBytes(board.program / candela::kUndoFileName, bytes);
  // The control file is still 256 bytes, the length the record gives for before the post, so no
  // header was written and there is nothing to take out.
  EXPECT_EQ(candela::StartPostJournal(board.program.string(), {board.area.string()}),
            "an unfinished post to " + board.area.string() +
                " (message #42) had not begun: nothing to put back");
  candela::ClosePostJournal();
  // Half a record does not decode, so it names no post: the start reports nothing and leaves the
  // area as it was.
  WriteBytes(board.program / candela::kUndoFileName, bytes.substr(0, bytes.size() / 2));
  EXPECT_EQ(candela::StartPostJournal(board.program.string(), {board.area.string()}), "");
  EXPECT_EQ(TreeSnapshot(board.area), before);
  candela::ClosePostJournal();
  EXPECT_FALSE(fs::exists(board.program / candela::kUndoFileName));
}

TEST(PostJournal, AWholePostLeavesNoRecord) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  JournalBoard board;
  EXPECT_EQ(candela::StartPostJournal(board.program.string(), {board.area.string()}), "");
  const candela::MessageToPost greeting{candela::MessageKind::kGreeting,
                                        board.area.string(),
                                        "Jane Citizen",
                                        "Sam Sysop",
                                        "Happy Birthday",
                                        "12-21-94",
                                        '\x04',
                                        candela::MessageBody("A greeting\r\n")};
  candela::OpenAreas areas;
  // The braces make a view of the single greeting, which must outlive the call.
  candela::PostMessages(areas, {&greeting, 1}, true);
  // The record is spoilt, not given back: no record is left to put back.
  EXPECT_FALSE(candela::DecodeUndoRecord(
      testing_support::ReadBytes(board.program / candela::kUndoFileName)));
  EXPECT_FALSE(candela::FindUnfinishedPost(board.program.string()));
  candela::FinishPostJournal();
  EXPECT_FALSE(fs::exists(board.program / candela::kUndoFileName));
  // The two earlier headers and the new one: finishing the journal keeps a completed post.
  EXPECT_EQ(fs::file_size(board.area / "MESSAGE.CTL"), 3u * 128);
}

}  // namespace
