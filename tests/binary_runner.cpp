/*
 * Starts a program in a child process and gathers its output until its streams have closed or the
 * time runs out. RunBinary prepares environment and arguments before the fork, the child sets up
 * its streams and directory and execs, and the parent polls the pipes or the terminal, sending at
 * most one requested signal or set of keys on the way. The exit status is collected last.
 */
#include "binary_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

std::string FakeTimeLibrary() {
  // The thread-safe form: the on-screen clock reads the time from its own thread.
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1",
                           "/usr/lib/aarch64-linux-gnu/faketime/libfaketimeMT.so.1",
                           "/usr/lib/faketime/libfaketimeMT.so.1"}) {
    if (::access(path, R_OK) == 0) return path;
  }
  return "";
}

void ForgetLeftFakeTime(pid_t pid) {
  // No allocation: called between fork and exec.
  char name[64];
  std::snprintf(name, sizeof name, "/dev/shm/faketime_shm_%d", static_cast<int>(pid));
  ::unlink(name);
  std::snprintf(name, sizeof name, "/dev/shm/sem.faketime_sem_%d", static_cast<int>(pid));
  ::unlink(name);
}

RunResult RunBinary(const std::string& binary, const RunOptions& options) {
  // The child gets only these variables, nothing from the test's own environment.
  std::vector<std::string> env = options.env;
  env.push_back("PATH=/usr/bin:/bin");
  env.push_back("LANG=C.UTF-8");
  env.push_back("TERM=xterm-256color");
  // A sanitizer build of the binary must not object to faketime coming first.
  env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
  if (!options.fakeTime.empty()) {
    env.push_back("LD_PRELOAD=" + FakeTimeLibrary());
    env.push_back("FAKETIME=" + options.fakeTime);
    env.push_back("FAKETIME_DONT_FAKE_MONOTONIC=1");
    env.push_back("FAKETIME_DONT_RESET=1");
  }
  // execve wants arrays ended by a null pointer; they point into env and args, whose strings must
  // not change from here on.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // With a program to run through, that one becomes argv[0] and the binary one of its arguments.
  std::vector<std::string> args = options.through;
  args.push_back(binary);
  args.insert(args.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
  int master = -1;
  pid_t pid;
  if (options.terminal) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid = ::forkpty(&master, nullptr, nullptr, &size);
  } else {
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return {};
    pid = ::fork();
  }
  if (pid == 0) {
    if (!options.terminal) {
      ::dup2(outPipe[1], 1);
      ::dup2(errPipe[1], 2);
      int devnull = ::open("/dev/null", O_RDONLY);
      ::dup2(devnull, 0);
      ::close(outPipe[0]);
      ::close(errPipe[0]);
    }
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(126);
    // execve keeps the process number, so the child clears what was left under its own.
    ForgetLeftFakeTime(::getpid());
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  RunResult result;
  std::vector<pollfd> fds;
  if (options.terminal) {
    fds.push_back({master, POLLIN, 0});
  } else {
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // A pipe reports its end only once no writer is left, hence the write ends closed just above.
    fds.push_back({outPipe[0], POLLIN, 0});
    fds.push_back({errPipe[0], POLLIN, 0});
  }
  auto started = std::chrono::steady_clock::now();
  auto deadline = started + std::chrono::milliseconds(options.timeoutMs);
  bool signalled = false;
  std::size_t open = fds.size();
  while (open > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    // A run killed for its time shows the status 128 + 9 = 137.
    if (left <= 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    // Wakes at least every 20 ms, so that the moment for the signal is noticed while the output is
    // silent.
    if (options.signalAfterMs >= 0 && !signalled) left = std::min<long long>(left, 20);
    if (::poll(fds.data(), fds.size(), static_cast<int>(left)) < 0) continue;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // A hang-up is read too, as output may still be waiting.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      // On Linux a terminal's master gives a read error rather than an end of file once its other
      // side is closed; both end the stream here.
      if (n <= 0) {
        ::close(fds[i].fd);
        // poll skips negative descriptors, so the entry can stay and index 0 still means standard
        // output.
        fds[i].fd = -1;
        --open;
        continue;
      }
      (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
    }
    if (!signalled && options.signalAfterMs >= 0 &&
        std::chrono::steady_clock::now() - started >=
            std::chrono::milliseconds(options.signalAfterMs)) {
      ::kill(pid, options.signal);
      signalled = true;
    }
    // Searched for in all the output so far, so that a text split between two reads is still
    // found.
    if (!signalled && !options.signalWhen.empty() &&
        (result.out.find(options.signalWhen) != std::string::npos ||
         result.err.find(options.signalWhen) != std::string::npos)) {
      // Taken before the signal or the keys, to which the binary may respond by changing them.
      if (options.terminal) result.haveSettings = ::tcgetattr(master, &result.settings) == 0;
      if (options.keys.empty()) {
        ::kill(pid, options.signal);
      } else if (::write(master, options.keys.data(), options.keys.size()) < 0) {
        ADD_FAILURE() << "could not type into the terminal";
      }
      signalled = true;
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An end by SIGTERM gives 128 + 15 = 143.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace testing_support
