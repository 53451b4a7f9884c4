// bench_run_child RESULT COMMAND [ARGS...]: runs COMMAND, waits for it and
// writes one line to the file RESULT: the wall time in seconds, the child's
// peak memory in KiB (ru_maxrss) and its CPU time in seconds (user + system).
// The exit status is the child's (128 + n for signal n).
//
// It stands between the measuring script and the program because a child
// counts its parent's memory as its own until it execs: a program started
// straight from the script would report at least the script's size.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

double Seconds(const timespec& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_run_child RESULT COMMAND [ARGS...]\n");
    return 2;
  }
  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child = 0;
  int error = posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ);
  if (error != 0) {
    std::fprintf(stderr, "bench_run_child: %s: %s\n", argv[2], std::strerror(error));
    return 127;
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("bench_run_child: wait4");
      return 127;
    }
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  std::FILE* result = std::fopen(argv[1], "w");
  if (result == nullptr) {
    std::perror(argv[1]);
    return 127;
  }
  std::fprintf(result, "%.6f %ld %.6f\n", Seconds(end) - Seconds(start), usage.ru_maxrss,
               Seconds(usage.ru_utime) + Seconds(usage.ru_stime));
  std::fclose(result);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
