// Two runs posting into one area at the same time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "messages/posting.h"
#include "messages/texts.h"
#include "platform/time.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPostsEach = 200;

// Waits for the start signal, then posts greetings from "Board <letter>" to
// "User <letter>". Exits 0 when all of them were posted.
[[noreturn]] void PostMany(int startFd, const std::string& area, char letter) {
  char go = 0;
  if (::read(startFd, &go, 1) != 1) ::_exit(3);
  const candela::MessageToPost greeting{
      candela::MessageKind::kGreeting,
      area,
      std::string("User ") + letter,
      "Sam Sysop",
      "Happy Birthday",
      "12-21-94",
      '\x04',
      candela::MessageBody(candela::GreetingBody(
          "Wednesday, 21st December 1994", std::string("Board ") + letter, "1.04\xE1", 1994))};
  try {
    // One at a time, each a post of its own, as a run in a terminal posts.
    candela::OpenAreas areas;
    for (int i = 0; i < kPostsEach; ++i) candela::PostMessages(areas, {&greeting, 1}, true);
  } catch (...) {
    ::_exit(2);
  }
  ::_exit(0);
}

// The messages of a text file, each beginning with its opening line.
std::vector<std::string> SplitMessages(const std::string& text) {
  std::vector<std::string> messages;
  std::size_t at = text.find('\x18');
  while (at != std::string::npos) {
    std::size_t next = text.find('\x18', at + 1);
    messages.push_back(text.substr(at, next == std::string::npos ? next : next - at));
    at = next;
  }
  return messages;
}

TEST(PostingConcurrently, TwoPostersNeverShareANumberAndKeepTextsInOrder) {
  testing_support::PinMoment(1994, 12, 21, 9, 5);
  testing_support::TempDir root;
  fs::create_directories(root / "AREA" / "GTMSGS");
  // The last number is 10: the posts take 11 on, ten to a text file from the second.
  testing_support::WriteBytes(root / "AREA" / "MESSAGE.CTL", testing_support::HeaderWithNumber(10));
  const std::string area = (root / "AREA").string();

  platform::StopTicker();  // no other thread may be running at the fork
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  pid_t a = ::fork();
  if (a == 0) PostMany(start[0], area, 'A');
  pid_t b = ::fork();
  if (b == 0) PostMany(start[0], area, 'B');
  ASSERT_EQ(::write(start[1], "go", 2), 2);
  ::close(start[1]);
  ::close(start[0]);
  for (pid_t child : {a, b}) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  const int total = 2 * kPostsEach;
  std::string control = testing_support::ReadBytes(root / "AREA" / "MESSAGE.CTL");
  ASSERT_EQ(control.size(), 128u * (total + 1));
  std::vector<char> poster(total + 11);  // the letter of each message number
  for (int n = 1; n <= total; ++n) {
    std::string record = control.substr(128 * n, 128);
    int number = static_cast<unsigned char>(record[1]) | static_cast<unsigned char>(record[2]) << 8;
    ASSERT_EQ(number, n + 10) << "record " << n + 1;
    ASSERT_EQ(record.substr(34, 5), "User ") << "record " << n + 1;
    poster[number] = record[39];
    ASSERT_TRUE(poster[number] == 'A' || poster[number] == 'B') << "record " << n + 1;
  }
  EXPECT_EQ(std::count(poster.begin(), poster.end(), 'A'), kPostsEach);

  // Text file k holds messages 10k-9 to 10k, in order, each whole.
  for (int k = 2; k <= total / 10 + 1; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "%05d.MES", k);
    std::vector<std::string> messages =
        SplitMessages(testing_support::ReadBytes(root / "AREA" / "GTMSGS" / name));
    ASSERT_EQ(messages.size(), 10u) << name;
    for (int slot = 0; slot < 10; ++slot) {
      const std::string& text = messages[slot];
      int number = 10 * (k - 1) + slot + 1;
      SCOPED_TRACE(number);
      EXPECT_EQ(text.substr(0, 7), std::string("\x18SOM") + char('0' + slot) + "\r\n");
      EXPECT_NE(text.find(std::string("From All Of Us At Board ") + poster[number]),
                std::string::npos);
      EXPECT_EQ(text.size(), 7u + 2 * 79 + 6 * 80 + 6 * 2);  // the 15 lines
    }
  }
}

}  // namespace
