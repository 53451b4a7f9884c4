// Runs the real candela binary, headless (pipes) or in a pseudo-terminal.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

namespace testing_support {

struct RunOptions {
  std::vector<std::string> env;  // "NAME=value"; PATH and LANG are added
  bool terminal = false;         // in a pseudo-terminal of 25 x 80
  std::string cwd;
  // Sends signal once the output holds this text (empty: never).
  std::string signalWhen;
  int signal = SIGTERM;
  // Typed into the terminal once the output holds signalWhen, instead of a signal.
  std::string keys;
  // Sends signal after this many milliseconds (negative: never).
  int signalAfterMs = -1;
  int timeoutMs = 60000;
  // Pins the binary's clock with libfaketime, e.g. "2026-03-05 10:00:00".
  std::string fakeTime;
  // Runs the binary through another program, e.g. {"/usr/bin/setpriv", "--reuid=65534", ...}.
  std::vector<std::string> through;
  // Given to the binary after its name, e.g. {"--dry-run"}.
  std::vector<std::string> arguments;
};

struct RunResult {
  std::string out;  // standard output (in a terminal: everything the terminal got)
  std::string err;  // standard error (empty in a terminal)
  int status = -1;  // exit status, or 128 + signal when killed
  // In a terminal: its settings at the moment signalWhen was seen.
  bool haveSettings = false;
  termios settings{};
};

// The libfaketime library that pins a binary's clock (the thread-safe form),
// or empty when faketime is not installed.
std::string FakeTimeLibrary();

// libfaketime keeps a process's start in shared memory named by its process
// number, and a process killed outright leaves it behind, where a later
// process of the same number would fail to make its own: forgets it.
void ForgetLeftFakeTime(pid_t pid);

// Runs the binary as options say and collects what it printed and its status.
RunResult RunBinary(const std::string& binary, const RunOptions& options);

}  // namespace testing_support
