// Greetings posted together within a burst: the same bytes, status lines and
// errors as greetings posted one by one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "messages/post.h"
#include "messages/post_batch.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "platform/time.h"
#include "run/candela.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HeaderWithNumber;
using testing_support::ReadBytes;
using testing_support::TreeSnapshot;
using testing_support::WriteBytes;

candela::MessageToPost Greeting(const fs::path& area, int i) {
  candela::MessageToPost post;
  post.kind = candela::MessageKind::kGreeting;
  post.area = area.string();
  // Some names long enough that their status line reaches past what the
  // next line clears first.
  post.recipient = "USER " + std::to_string(i) + (i % 3 == 1 ? std::string(20 + i % 7, 'X') : "");
  post.sender = "Sam Sysop";
  post.subject = "Happy Birthday";
  post.date = {"12-21-94", '\x04'};
  post.versionText = candela::kVersionText;
  post.todayLong = "Wednesday, 21st December 1994";
  post.boardName = "The Board";
  return post;
}

// The whole screen, characters and colours.
std::string ScreenCells() {
  std::string cells;
  for (int row = 1; row <= platform::kRows; ++row) {
    for (int col = 1; col <= platform::kCols; ++col) {
      const platform::Cell cell = platform::ReadCell(row, col);
      cells += static_cast<char>(cell.ch);
      cells += static_cast<char>(cell.attr);
    }
  }
  return cells;
}

// Posts count greetings into area, within a burst or one by one; the status
// lines printed, or the words of the error that stopped the posts.
std::vector<std::string> PostGreetings(const fs::path& area, int count, bool together,
                                       std::string& error) {
  platform::TheControls().echoed.clear();
  float number = 0;
  try {
    if (together) {
      candela::GreetingBurst burst;
      for (int i = 0; i < count; ++i) {
        candela::PostMessage(number, Greeting(area, i));
        // A queue written mid-file: the next goes on under the lock kept.
        if (i == 3) burst.Finish();
      }
      burst.Finish();
    } else {
      for (int i = 0; i < count; ++i) candela::PostMessage(number, Greeting(area, i));
    }
  } catch (const platform::FatalError& failed) {
    error = failed.words;
  }
  return platform::TheControls().echoed;
}

std::string OldText() {
  std::string text;
  while (text.size() < 2000) text += "\x18SOM0\r\nAn earlier line of message 41\r\n";
  return text;
}

struct Start {
  const char* name;
  std::function<void(const fs::path& area)> make;
};

const Start kStarts[] = {
    {"text file ending in an end mark",
     [](const fs::path& area) {
       WriteBytes(area / "MESSAGE.CTL",
                  HeaderWithNumber(39) + HeaderWithNumber(40) + HeaderWithNumber(41));
       WriteBytes(area / "GTMSGS" / "00005.MES", OldText() + "\x1A");
     }},
    {"end mark within the last record's length, more after it",
     [](const fs::path& area) {
       WriteBytes(area / "MESSAGE.CTL", HeaderWithNumber(41));
       WriteBytes(area / "GTMSGS" / "00005.MES", OldText() + "\x1A" + std::string(50, 'x'));
     }},
    {"no text file yet",
     [](const fs::path& area) { WriteBytes(area / "MESSAGE.CTL", HeaderWithNumber(40)); }},
    {"half a record after the last",
     [](const fs::path& area) {
       WriteBytes(area / "MESSAGE.CTL", HeaderWithNumber(41) + std::string(64, 'h'));
       WriteBytes(area / "GTMSGS" / "00005.MES", OldText());
     }},
};

TEST(PostBatch, GreetingsPostedTogetherAreTheBytesOfGreetingsPostedOneByOne) {
  for (const Start& start : kStarts) {
    SCOPED_TRACE(start.name);
    testing_support::PinMoment(1994, 12, 21, 9, 5);
    testing_support::TempDir root;
    const fs::path single = root / "single", together = root / "together";
    for (const fs::path& area : {single, together}) {
      fs::create_directories(area / "GTMSGS");
      start.make(area);
    }
    std::string singleError, togetherError;
    // Into a second text file and a third.
    const auto singleLines = PostGreetings(single, 21, false, singleError);
    const std::string singleScreen = ScreenCells();
    const auto togetherLines = PostGreetings(together, 21, true, togetherError);
    EXPECT_EQ(ScreenCells(), singleScreen);
    EXPECT_EQ(singleError, "");
    EXPECT_EQ(togetherError, "");
    EXPECT_EQ(TreeSnapshot(together), TreeSnapshot(single));
    EXPECT_EQ(togetherLines, singleLines);
    ASSERT_EQ(singleLines.size(), 21u);
  }
}

TEST(PostBatch, QueuedGreetingsAreWrittenOnlyWhenTheQueueEnds) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  testing_support::TempDir root;
  const fs::path area = root / "area";
  fs::create_directories(area / "GTMSGS");
  kStarts[0].make(area);
  const auto before = TreeSnapshot(area);
  float number = 0;
  {
    candela::GreetingBurst burst;
    for (int i = 0; i < 3; ++i) candela::PostMessage(number, Greeting(area, i));
    EXPECT_EQ(number, 44.0f);
    EXPECT_EQ(TreeSnapshot(area), before);
    EXPECT_TRUE(platform::TheControls().echoed.empty());
    burst.Finish();
    EXPECT_EQ(fs::file_size(area / "MESSAGE.CTL"), 6u * 128);
    EXPECT_EQ(platform::TheControls().echoed.back(), "Writing Msg #44 To USER 2");
  }
  // A way out of the burst by an exception writes what is queued.
  try {
    candela::GreetingBurst burst;
    candela::PostMessage(number, Greeting(area, 3));
    EXPECT_EQ(fs::file_size(area / "MESSAGE.CTL"), 6u * 128);
    throw platform::Interrupted{SIGTERM};
  } catch (const platform::Interrupted&) {
  }
  EXPECT_EQ(fs::file_size(area / "MESSAGE.CTL"), 7u * 128);
  EXPECT_EQ(platform::TheControls().echoed.back(), "Writing Msg #45 To USER 3");
}

// Posts greetings in a child process under a limit on the size of the files
// it writes; gives the status lines and the words of the error.
std::string PostUnderLimitInChild(const fs::path& area, int count, bool together, rlim_t limit) {
  return testing_support::TextFromChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit size{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &size);
    std::string error;
    std::string said;
    for (const std::string& line : PostGreetings(area, count, together, error)) said += line + "\n";
    return said + error;
  });
}

TEST(PostBatch, AWriteThatFailsPostsTheGreetingsThatFitAsOneByOneWould) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  testing_support::TempDir root;
  const fs::path single = root / "single", together = root / "together";
  for (const fs::path& area : {single, together}) {
    fs::create_directories(area / "GTMSGS");
    kStarts[0].make(area);
  }
  // Room in the text file for two greetings more, not three.
  const rlim_t limit = fs::file_size(single / "GTMSGS" / "00005.MES") + 2 * 660;
  const std::string singleSaid = PostUnderLimitInChild(single, 5, false, limit);
  const std::string togetherSaid = PostUnderLimitInChild(together, 5, true, limit);
  EXPECT_EQ(singleSaid, "Writing Msg #42 To USER 0\nWriting Msg #43 To USER 1" +
                            std::string(21, 'X') + "\nDisk full");
  EXPECT_EQ(togetherSaid, singleSaid);
  EXPECT_EQ(TreeSnapshot(together), TreeSnapshot(single));
  EXPECT_EQ(fs::file_size(together / "MESSAGE.CTL"), 5u * 128);
}

}  // namespace
