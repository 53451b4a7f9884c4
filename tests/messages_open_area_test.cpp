// The areas a run keeps open from one post to the next: when the lock goes,
// one descriptor per control file however the area is spelt, and a control
// file replaced between two posts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/errors.h"
#include "files/file.h"
#include "messages/base.h"
#include "messages/open_area.h"
#include "messages/posting.h"
#include "messages/texts.h"
#include "platform/controls.h"
#include "platform/time.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

using testing_support::HeaderWithNumber;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

int NumberOfLastRecord(const fs::path& control) {
  std::string bytes = ReadBytes(control);
  std::string last = bytes.substr(bytes.size() - 128);
  return static_cast<unsigned char>(last[1]) | static_cast<unsigned char>(last[2]) << 8;
}

candela::MessageToPost Greeting(const std::string& area, const std::string& recipient) {
  return candela::MessageToPost{
      candela::MessageKind::kGreeting,
      area,
      recipient,
      "Sam Sysop",
      "Happy Birthday",
      "12-21-94",
      '\x04',
      candela::MessageBody(
          candela::GreetingBody("Wednesday, 21st December 1994", "The Board", "1.04\xE1", 1994))};
}

struct Areas {
  testing_support::TempDir root;
  fs::path one = root / "MSGS1";
  fs::path two = root / "MSGS2";
  candela::OpenAreas open;
  int messageNumber = 0;

  Areas() {
    testing_support::PinMoment(1994, 12, 21, 9, 5);
    for (const fs::path& area : {one, two}) {
      fs::create_directories(area / "GTMSGS");
      WriteBytes(area / "MESSAGE.CTL", HeaderWithNumber(40) + HeaderWithNumber(41));
    }
  }

  // Posts to each area in turn in one call, as a night posts.
  void Post(const std::vector<std::string>& areas) {
    std::vector<candela::MessageToPost> messages;
    for (const std::string& area : areas) messages.push_back(Greeting(area, "Jane Citizen"));
    const auto posted = candela::PostMessages(open, messages, false);
    ASSERT_EQ(posted.size(), messages.size());
    messageNumber = posted.back().number;
  }
  void Post(const std::string& area) { Post(std::vector<std::string>{area}); }
};

// Whether another process finds a write lock on the file.
bool LockedForOthers(const fs::path& file) {
  platform::StopTicker();  // no other thread may be running at the fork
  pid_t child = ::fork();
  if (child == 0) {
    int fd = ::open(file.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_GETLK, &lock) != 0) ::_exit(2);
    ::_exit(lock.l_type == F_UNLCK ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// The descriptors of this process open on the file.
int DescriptorsOf(const fs::path& file) {
  int count = 0;
  const fs::path target = fs::canonical(file);
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    fs::path named = fs::read_symlink(entry.path(), error);
    if (!error && named == target) ++count;
  }
  return count;
}

// The lock may be kept from one post to the next within a call, never
// beyond it: the caller shows what was posted, and may pause.
TEST(OpenArea, EveryLockGoesAtTheEndOfACall) {
  Areas areas;
  areas.Post(areas.one.string());
  EXPECT_EQ(NumberOfLastRecord(areas.one / "MESSAGE.CTL"), 42);
  EXPECT_FALSE(LockedForOthers(areas.one / "MESSAGE.CTL"));
  areas.Post({areas.one.string(), areas.two.string(), areas.one.string()});
  EXPECT_EQ(NumberOfLastRecord(areas.one / "MESSAGE.CTL"), 44);
  EXPECT_EQ(NumberOfLastRecord(areas.two / "MESSAGE.CTL"), 42);
  EXPECT_FALSE(LockedForOthers(areas.one / "MESSAGE.CTL"));
  EXPECT_FALSE(LockedForOthers(areas.two / "MESSAGE.CTL"));
}

TEST(OpenArea, OneAreaSpeltTwoWaysKeepsOneDescriptorAndItsLock) {
  Areas areas;
  areas.Post({areas.one.string(), (areas.root / "msgs1").string(), areas.one.string() + "\\.",
              areas.one.string()});
  EXPECT_EQ(DescriptorsOf(areas.one / "MESSAGE.CTL"), 1);
  EXPECT_EQ(NumberOfLastRecord(areas.one / "MESSAGE.CTL"), 45);
  EXPECT_EQ(ReadBytes(areas.one / "MESSAGE.CTL").size(), 6u * 128);
}

TEST(OpenArea, AControlFileReplacedBetweenPostsIsOpenedAgain) {
  Areas areas;
  areas.Post(areas.one.string());
  // Another program packs the area: a new control file takes the old one's name.
  WriteBytes(areas.root / "packed.ctl", HeaderWithNumber(99) + HeaderWithNumber(100));
  fs::rename(areas.root / "packed.ctl", areas.one / "MESSAGE.CTL");
  areas.Post(areas.one.string());
  EXPECT_EQ(ReadBytes(areas.one / "MESSAGE.CTL").size(), 3u * 128);
  EXPECT_EQ(NumberOfLastRecord(areas.one / "MESSAGE.CTL"), 101);
  EXPECT_EQ(areas.messageNumber, 101);
}

TEST(OpenArea, ARemovedControlFileIsMissingAtTheNextPost) {
  Areas areas;
  areas.Post(areas.one.string());
  fs::remove(areas.one / "MESSAGE.CTL");
  try {
    areas.Post(areas.one.string());
    ADD_FAILURE() << "posted into a removed control file";
  } catch (const files::FatalError& error) {
    EXPECT_EQ(error.words, "File not found");
  }
  EXPECT_FALSE(fs::exists(areas.one / "MESSAGE.CTL"));
}

// Two processes take turns: each posts a few greetings in a burst, hands the
// turn over and waits for it to come back, keeping its files open all along.
// Under each fresh lock each must find what the other one added meanwhile.
TEST(OpenArea, PostersTakingTurnsFindWhatTheOtherAddedUnderEachFreshLock) {
  Areas areas;
  WriteBytes(areas.one / "MESSAGE.CTL", HeaderWithNumber(10));  // the posts take 11 on
  constexpr int kTurns = 12;
  constexpr int kPostsATurn = 3;  // so that turns end inside a text file and across one
  int toA[2], toB[2];
  ASSERT_EQ(::pipe(toA), 0);
  ASSERT_EQ(::pipe(toB), 0);
  platform::StopTicker();  // no other thread may be running at the fork
  auto poster = [&](int turnIn, int turnOut, char letter) {
    try {
      for (int turn = 0; turn < kTurns; ++turn) {
        char token = 0;
        if (::read(turnIn, &token, 1) != 1) ::_exit(3);
        const std::vector<candela::MessageToPost> posts(
            kPostsATurn, Greeting(areas.one.string(), std::string("User ") + letter));
        if (candela::PostMessages(areas.open, posts, false).size() != posts.size()) ::_exit(5);
        if (::write(turnOut, "t", 1) != 1) ::_exit(4);
      }
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  };
  pid_t a = ::fork();
  if (a == 0) poster(toA[0], toB[1], 'A');
  pid_t b = ::fork();
  if (b == 0) poster(toB[0], toA[1], 'B');
  ASSERT_EQ(::write(toA[1], "t", 1), 1);  // A begins
  for (pid_t child : {a, b}) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int fd : {toA[0], toA[1], toB[0], toB[1]}) ::close(fd);

  const int total = 2 * kTurns * kPostsATurn;
  std::string control = ReadBytes(areas.one / "MESSAGE.CTL");
  ASSERT_EQ(control.size(), 128u * (total + 1));
  for (int n = 1; n <= total; ++n) {
    std::string record = control.substr(128 * n, 128);
    ASSERT_EQ(static_cast<unsigned char>(record[1]) | static_cast<unsigned char>(record[2]) << 8,
              n + 10);
    // Turns alternate, A first.
    const char letter = ((n - 1) / kPostsATurn) % 2 == 0 ? 'A' : 'B';
    ASSERT_EQ(record.substr(34, 6), std::string("User ") + letter) << n;
  }
  for (int k = 2; k <= (total + 10 + 9) / 10; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "%05d.MES", k);
    std::string text = ReadBytes(areas.one / "GTMSGS" / name);
    const int messages = std::min(10, total + 10 - 10 * (k - 1));
    std::size_t at = 0;
    for (int slot = 0; slot < messages; ++slot) {
      at = text.find(std::string("\x18SOM") + static_cast<char>('0' + slot) + "\r\n", at);
      ASSERT_NE(at, std::string::npos) << name << " slot " << slot;
      ++at;
    }
    EXPECT_EQ(text.find("\x18SOM", at), std::string::npos) << name;
    EXPECT_EQ(text.size(), static_cast<std::size_t>(messages) * (7 + 2 * 79 + 6 * 80 + 6 * 2))
        << name;
  }
}

}  // namespace

namespace {

std::string Posted(int number, const std::string& recipient, const std::string& date) {
  candela::HeaderRecord record;
  record.number = number;
  record.sender = "Sam Sysop";
  record.recipient = recipient;
  record.subject = "Happy Birthday";
  record.date = date;
  return candela::EncodeHeaderRecord(record);
}

std::string Key(const std::string& recipient, const std::string& date) {
  return candela::HeaderKey("Sam Sysop", recipient, "Happy Birthday", date);
}

}  // namespace

// The headers of a night, read back from the end of the control file: each
// as many times as it stands, and none beyond a header dated more than 62
// days before the night.
TEST(OpenArea, TheNightsHeadersAreReadBackFromTheEnd) {
  testing_support::PinMoment(1996, 3, 15);
  testing_support::TempDir root;
  fs::create_directories(root / "AREA" / "GTMSGS");
  const std::vector<std::string> records = {
      Posted(1, "ANN", " 3-15-96"),         // behind the old header: never read
      Posted(2, "OLD", " 1-12-96"),         // 63 days before: the reading ends here
      Posted(3, "BOB", " 1-13-96"),         // 62 days before: read, another day
      Posted(4, "JANE", " 3-15-96"),        //
      Posted(5, "NOT A DATE", "xx-yy-zz"),  // no day: the reading goes on
      Posted(6, "JANE", " 3-15-96"),        // two users of one name
      Posted(7, "JANE", " 3-14-96"),        // the day before
      Posted(8, "CAT", " 3-15-96"),
  };
  std::string control;
  for (const std::string& record : records) control += record;
  WriteBytes(root / "AREA" / "MESSAGE.CTL", control);
  for (const bool repaired : {false, true}) {
    SCOPED_TRACE(repaired ? "seen as repaired" : "as it stands");
    candela::OpenAreas areas(true);
    candela::OpenArea& area = candela::AreaOf(areas, (root / "AREA").string());
    if (repaired) {
      // A stopped post of message 8: the repair takes it out.
      candela::UndoRecord record;
      record.controlLength = record.recordOffset = 7 * 128;
      candela::SeeAsRepaired(area, record);
    }
    candela::ReadBackDays(area, {candela::TodayOf({1996, 3, 15})});
    EXPECT_EQ(candela::TakePostedBefore(area, Key("JANE", " 3-15-96")), 4);
    EXPECT_EQ(candela::TakePostedBefore(area, Key("JANE", " 3-15-96")), 6);
    EXPECT_EQ(candela::TakePostedBefore(area, Key("JANE", " 3-15-96")), 0);
    EXPECT_EQ(candela::TakePostedBefore(area, Key("JANE", " 3-14-96")), 0) << "not a night read";
    EXPECT_EQ(candela::TakePostedBefore(area, Key("CAT", " 3-15-96")), repaired ? 0 : 8);
    EXPECT_EQ(candela::TakePostedBefore(area, Key("ANN", " 3-15-96")), 0) << "beyond the end";
  }
}
