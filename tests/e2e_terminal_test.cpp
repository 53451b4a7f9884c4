// The real binary in a real terminal: tmux runs it on a test board and its
// screen is read back as the sysop would see it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "binary_runner.h"
#include "board_fixture.h"

namespace {

using testing_support::Shell;
using testing_support::TestBoard;
using testing_support::TestUser;

// The screen as rows of Unicode characters (one std::u32string per row).
std::vector<std::u32string> Rows(const std::string& utf8) {
  std::vector<std::u32string> rows(1);
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    char32_t cp = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    i += 1 + extra;
    if (cp == U'\n') {
      rows.emplace_back();
    } else {
      rows.back() += cp;
    }
  }
  rows.resize(25);
  for (std::u32string& row : rows) row.resize(80, U' ');
  return rows;
}

char32_t At(const std::vector<std::u32string>& rows, int row, int col) {
  return rows[row - 1][col - 1];
}

std::string Narrow(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) out += c < 0x80 ? static_cast<char>(c) : '#';
  return out;
}

class Tmux : public ::testing::Test {
 protected:
  std::string server = "candela-test-" + std::to_string(::getpid());
  std::string Tm(const std::string& args) {
    return Shell("tmux -L " + server + " " + args + " 2>/dev/null");
  }
  std::vector<std::u32string> Capture() { return Rows(Tm("capture-pane -p -t run")); }

  // Waits until the screen holds the text; returns the screen then.
  std::vector<std::u32string> WaitFor(const std::string& text, int seconds = 30) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      std::string screen = Tm("capture-pane -p -t run");
      if (screen.find(text) != std::string::npos) return Rows(screen);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the screen never showed " << text << ":\n" << Tm("capture-pane -p -t run");
    return Rows("");
  }

  // Runs command in a pane of cols x rows once the pane's output is being
  // kept in a file, and waits until that output holds text; returns it all,
  // as the pane got it, escape sequences and all.
  std::string RunAndKeep(const std::string& command, int cols, int rows, const std::string& text,
                         int seconds = 30) {
    const std::string raw = keptDir.str() + "/pane" + std::to_string(++panes);
    Tm("new-session -d -s run -x " + std::to_string(cols) + " -y " + std::to_string(rows) +
       " \"read go; " + command + "\"");
    Tm("pipe-pane -t run -o 'cat >" + raw + "'");
    Tm("send-keys -t run Enter");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string kept;
    while (std::chrono::steady_clock::now() < deadline) {
      kept = testing_support::ReadBytes(raw);
      if (kept.find(text) != std::string::npos) return kept;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the pane never got " << text << ":\n" << kept;
    return kept;
  }
  testing_support::TempDir keptDir;
  int panes = 0;

  void SetUp() override {
    if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    if (testing_support::FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  }
  void TearDown() override { Tm("kill-server"); }
};

TEST_F(Tmux, StatusScreenClockAndClosingScreen) {
  TestBoard board;
  auto area = board.MakeArea("greetings", 41);
  auto listing = board.MakeArea("sysop", 7);
  board.WriteHostFiles("The Test Board", "Sam Sysop");
  board.WriteConfig(listing.string(), area.string(), "", "", "ALL");
  std::vector<TestUser> users;
  // Ten greetings of 600 ms each keep the status screen up for six seconds.
  for (const char* name : {"ANN ONE", "BEN TWO", "CAT THREE", "DAN FOUR", "EVE FIVE", "FAY SIX",
                           "GUS SEVEN", "HAL EIGHT", "IDA NINE", "JO TEN"})
    users.push_back({name, "19960310", "Perth", "20", "19700315"});
  board.WriteUsers(users);

  std::string command =
      "env -i PATH=/usr/bin:/bin LANG=C.UTF-8 TERM=screen-256color"
      " ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" +
      testing_support::FakeTimeLibrary() +
      " 'FAKETIME=@1996-03-15 10:30:00' FAKETIME_DONT_FAKE_MONOTONIC=1"
      " GTPATH=" +
      board.host.string() + " PVKPATH=" + board.program.string() +
      " " CANDELA_BINARY "; echo EXIT=$?; sleep 60";
  Tm("new-session -d -s run -x 80 -y 25 \"" + command + "\"");

  WaitFor("Writing Msg #42 To ANN ONE");
  auto first = WaitFor("10:30:01am");  // the clock is running
  // The three frames of the status screen, double lines, at their corners.
  struct Corner {
    int row, col;
    char32_t glyph;
  } corners[] = {{7, 16, U'╔'},  {7, 64, U'╗'},  {19, 16, U'╚'}, {19, 64, U'╝'}, {8, 17, U'╔'},
                 {8, 63, U'╗'},  {10, 17, U'╚'}, {10, 63, U'╝'}, {15, 18, U'╔'}, {15, 62, U'╗'},
                 {17, 18, U'╚'}, {17, 62, U'╝'}, {12, 18, U'╔'}, {14, 62, U'╝'}};
  for (const Corner& c : corners)
    EXPECT_EQ(At(first, c.row, c.col), c.glyph) << c.row << "," << c.col;
  EXPECT_EQ(first[8].substr(18, 8), U"15/03/96");
  EXPECT_EQ(first[8].substr(32, 15), U" CANDELA v1.04ß");
  EXPECT_EQ(first[17].substr(25, 28), U"Birthday Bulletin Maker 1996");

  // The clock moves on: waited for, not slept for, as a busy machine may be slow.
  auto second = first;
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       second[8].substr(51, 10) == first[8].substr(51, 10) &&
       std::chrono::steady_clock::now() < deadline;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    second = Capture();
  }
  // A second later only the clock has changed, besides the scan's own rows 13 and 16.
  for (int row = 1; row <= 25; ++row) {
    if (row == 13 || row == 16 || row == 9) continue;
    EXPECT_EQ(Narrow(first[row - 1]), Narrow(second[row - 1])) << "row " << row;
  }
  EXPECT_EQ(first[8].substr(0, 51), second[8].substr(0, 51));
  EXPECT_EQ(first[8].substr(61), second[8].substr(61));
  EXPECT_NE(first[8].substr(51, 10), second[8].substr(51, 10));

  // The listing's line, 27 characters centred on column 40: from column 27.
  auto listed = WaitFor("Writing Msg #8 To Sam Sysop");
  EXPECT_EQ(listed[15].substr(26, 27), U"Writing Msg #8 To Sam Sysop");
  EXPECT_EQ(listed[15].substr(19, 7), U"       ");

  auto closing = WaitFor("Thank You For Using");
  EXPECT_EQ(closing[7].substr(21, 34), U"Thank You For Using CANDELA v1.04ß");
  EXPECT_EQ(At(closing, 6, 20), U'╔');
  EXPECT_EQ(At(closing, 18, 58), U'╝');
  EXPECT_EQ(closing[11].substr(27, 23), U"Birthday Bulletin Maker");

  // The sysop's screen is back, and a line says what the run did.
  auto back = WaitFor("EXIT=0");
  EXPECT_EQ(Narrow(back[0]).substr(0, 79),
            "candela: greetings #42 to #51 posted; listing #8 posted; no bulletin written" +
                std::string(3, ' '));
  EXPECT_EQ(Tm("display -p -t run '#{cursor_flag}'"), "1\n");
}

// A terminal smaller than the screen is written to as a log: the lines of a
// headless run, and one line on standard error that says why; no escape
// sequence at all. One of 80 x 25 shows the status screen.
TEST_F(Tmux, ATerminalSmallerThanTheScreenGetsThePlainLines) {
  const struct {
    int cols, rows;
    bool drawn;
  } cases[] = {{60, 20, false}, {40, 12, false}, {79, 25, false}, {80, 24, false}, {80, 25, true}};
  // The same board for every run, and one for the headless run to compare.
  auto board = [] {
    auto made = std::make_unique<TestBoard>();
    auto area = made->MakeArea("greetings", 41);
    made->WriteHostFiles("The Test Board", "Sam Sysop");
    made->WriteConfig("", area.string(), "", "", "ALL");
    made->WriteUsers({{"ANN ONE", "19960310", "Perth", "20", "19700315"}});
    return made;
  };
  auto command = [](const TestBoard& on) {
    return "env -i PATH=/usr/bin:/bin LANG=C.UTF-8 TERM=screen-256color"
           " ASAN_OPTIONS=verify_asan_link_order=0 GTPATH=" +
           on.host.string() + " PVKPATH=" + on.program.string() +
           " " CANDELA_BINARY " --date=1996-03-15; echo EXIT=$?; sleep 60";
  };
  auto headless = board();
  testing_support::RunOptions options;
  options.env = {"GTPATH=" + headless->host.string(), "PVKPATH=" + headless->program.string()};
  options.arguments = {"--date=1996-03-15"};
  const testing_support::RunResult plain = testing_support::RunBinary(CANDELA_BINARY, options);
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_NE(plain.out.find("Writing Msg #42 To ANN ONE\n"), std::string::npos) << plain.out;

  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    auto on = board();
    std::string pane = RunAndKeep(command(*on), c.cols, c.rows, "EXIT=0");
    std::erase(pane, '\r');
    const std::string reason = "candela: the terminal is " + std::to_string(c.cols) + " x " +
                               std::to_string(c.rows) +
                               "; the status screen needs 80 x 25: plain lines instead\n";
    if (c.drawn) {
      EXPECT_NE(pane.find("\x1b[?1049h"), std::string::npos);  // the status screen
      EXPECT_EQ(pane.find("candela: the terminal is"), std::string::npos) << pane;
    } else {
      EXPECT_EQ(pane.find('\x1b'), std::string::npos) << pane;
      EXPECT_EQ(pane, "\n" + reason + plain.out + "EXIT=0\n");
      // And on the screen as the sysop sees it: the lines, unframed.
      WaitFor("EXIT=0");
      const std::string screen = Tm("capture-pane -p -t run");
      EXPECT_NE(screen.find("Writing Msg #42 To ANN ONE\nThank You For Using CANDELA v1.04"),
                std::string::npos)
          << screen;
    }
    Tm("kill-server");
  }
}

}  // namespace
