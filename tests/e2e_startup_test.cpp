// The real binary at start-up: missing environment, fatal errors, signals, and
// what a terminal gets back at every end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "binary_runner.h"
#include "test_support.h"

namespace {

using testing_support::RunBinary;
using testing_support::RunOptions;
using testing_support::TempDir;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The terminal is given back: colours reset, cursor shown, the sysop's screen back.
void ExpectTerminalRestored(const std::string& out) {
  std::size_t last = out.rfind("\x1b[0m\x1b[?25h\x1b[?1049l");
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(out.find("\x1b[?25l", last), std::string::npos);
}

TEST(StartupHeadless, MissingGtpathShowsItsTextsAndEndsWithStatusOne) {
  TempDir dir;
  RunOptions options;
  options.cwd = dir.str();
  options.env = {"PVKPATH=" + dir.str()};
  auto result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "The GTPATH Evironment variable is not SET\n"
            "Place 'SET GTPATH=drive:\\path' in your AUTOEXEC.BAT file\n"
            "candela: GTPATH is not set: the host's directory, e.g. GTPATH=/srv/bbs/gt (see "
            "candela(1))\n");
  // A log gets no thank-you for a run that did nothing: no closing screen's lines.
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST(StartupHeadless, MissingPvkpathDoesNotReadTheHostFiles) {
  TempDir dir;
  // A FIFO for gt.cnf: reading it would hang the run until the time-out.
  ASSERT_EQ(::mkfifo((dir / "gt.cnf").c_str(), 0600), 0);
  for (const char* pvk : {"PVKPATH=", "UNUSED=1"}) {
    RunOptions options;
    options.env = {"GTPATH=" + dir.str(), pvk};
    options.timeoutMs = 20000;
    auto result = RunBinary(CANDELA_BINARY, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "The PVKPATH Evironment variable is not SET\n"
              "Place 'SET PVKPATH=drive:\\path' in your AUTOEXEC.BAT file\n"
              "candela: PVKPATH is not set: CANDELA's own directory, e.g. "
              "PVKPATH=/srv/bbs/candela (see candela(1))\n");
    EXPECT_EQ(result.out, "");
  }
}

TEST(StartupHeadless, AMissingHostDirectoryIsAFatalErrorWithItsPath) {
  TempDir dir;
  RunOptions options;
  options.env = {"GTPATH=" + dir.str() + "/nothere", "PVKPATH=" + dir.str()};
  auto result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "candela: Path not found: " + dir.str() +
                            "/nothere/gt.cnf (GTPATH; no such directory: " + dir.str() +
                            "/nothere)\n");
  EXPECT_EQ(result.out, "");
}

TEST(StartupTerminal, MissingGtpathBeepsPrintsAtItsRowsAndRestoresTheTerminal) {
  RunOptions options;
  options.terminal = true;
  auto result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(Count(result.out, "\a"), 3u);
  // Row 11 from column 40 - 43 / 2 = 19, and row 12 from 40 - 58 / 2 = 11, bright white on red.
  EXPECT_NE(result.out.find("\x1b[11;19H\x1b[0;97;41m  The GTPATH Evironment variable is not SET"),
            std::string::npos);
  EXPECT_NE(
      result.out.find("\x1b[12;11H  Place 'SET GTPATH=drive:\\path' in your AUTOEXEC.BAT file"),
      std::string::npos);
  // The closing screen follows: its window and its first text, centred on column 39.
  EXPECT_NE(result.out.find("╔"), std::string::npos);
  EXPECT_NE(result.out.find("Thank You For Using CANDELA v1.04ß"), std::string::npos);
  ExpectTerminalRestored(result.out);
  // Once the sysop's screen is back, the reason stays readable there, and
  // what to set.
  const std::size_t back = result.out.rfind("\x1b[?1049l");
  const std::size_t reason = result.out.find("The GTPATH Evironment variable is not SET", back);
  EXPECT_NE(reason, std::string::npos);
  EXPECT_NE(result.out.find("candela: GTPATH is not set: the host's directory, e.g. "
                            "GTPATH=/srv/bbs/gt (see candela(1))",
                            reason),
            std::string::npos);
}

TEST(StartupTerminal, MissingPvkpathPrintsAtRowsTwelveAndFourteen) {
  TempDir dir;
  RunOptions options;
  options.terminal = true;
  options.env = {"GTPATH=" + dir.str()};
  auto result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(Count(result.out, "\a"), 3u);
  // 45 characters from column 40 - 22 = 18; 60 characters from column 40 - 30 = 10.
  EXPECT_NE(
      result.out.find("\x1b[12;18H\x1b[0;97;41m  The PVKPATH Evironment variable is not SET "),
      std::string::npos);
  EXPECT_NE(
      result.out.find("\x1b[14;10H  Place 'SET PVKPATH=drive:\\path' in your AUTOEXEC.BAT file "),
      std::string::npos);
  ExpectTerminalRestored(result.out);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST(StartupTerminal, AFatalErrorRestoresTheTerminalBeforeItsReport) {
  TempDir dir;
  RunOptions options;
  options.terminal = true;
  options.env = {"GTPATH=" + dir.str(), "PVKPATH=" + dir.str()};
  auto result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 1);
  ExpectTerminalRestored(result.out);
  std::size_t report = result.out.find("candela: File not found: " + dir.str() + "/gt.cnf");
  ASSERT_NE(report, std::string::npos);
  EXPECT_GT(report, result.out.rfind("\x1b[?1049l"));
}

TEST(StartupTerminal, KeysNeitherEchoNorSuspendWhileTheScreenIsDrawn) {
  RunOptions options;
  options.terminal = true;
  options.signalWhen = "Thank You";
  options.keys = "\x1a";  // Ctrl-Z, which must not stop the run
  auto result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 1);  // the missing GTPATH, after the whole closing screen
  ASSERT_TRUE(result.haveSettings);
  EXPECT_EQ(result.settings.c_lflag & ECHO, 0u);
  EXPECT_EQ(result.settings.c_cc[VSUSP], _POSIX_VDISABLE);
  ExpectTerminalRestored(result.out);
}

TEST(StartupTerminal, SigtermEndsTheRunCleanly) {
  RunOptions options;
  options.terminal = true;
  options.signalWhen = "Thank You";  // during the closing screen's pause
  auto result = RunBinary(CANDELA_BINARY, options);
  EXPECT_EQ(result.status, 128 + SIGTERM);
  ExpectTerminalRestored(result.out);
  EXPECT_NE(result.out.find("candela: stopped: Terminated"), std::string::npos);
}

}  // namespace
