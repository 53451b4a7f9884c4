// bench_floor PLAN PAYLOAD: does the least that a run of candela must do,
// to measure the run against: it reads the user file as cat does and leaves
// the bytes the run left, with one write to each file the run wrote and the
// file operations the run's results need, no others. PLAN lists them, one a
// line, in the order the run made them; the bytes are in PAYLOAD, FROM bytes
// on and LENGTH long:
//
//   read PATH                  reads PATH through, 128 KiB at a time into one
//                              buffer, as cat does
//   create FROM LENGTH PATH    makes PATH, which must not be there, and writes
//                              the bytes into it
//   write AT FROM LENGTH PATH  writes the bytes into PATH, which is there, at
//                              offset AT
//   replace FROM LENGTH PATH   puts a new file of the bytes in PATH's place
//                              through a temporary file beside it; of replace
//                              lines one after the other, each temporary file
//                              is written and started on its way to the disk,
//                              then each is synced, then each renamed
//   remove PATH                removes PATH
//   syncfs PATH                syncs the file system that holds PATH
//
// A path is the rest of its line. bench/measure.py makes the plan from one
// run of candela on the board as it is before every round.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Step {
  std::string what;
  std::int64_t at = 0;
  std::int64_t from = 0;
  std::int64_t length = 0;
  std::string path;
};

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  std::fprintf(stderr, "bench_floor: %s: %s: %s\n", what.c_str(), path.c_str(),
               std::strerror(errno));
  std::exit(1);
}

[[noreturn]] void BadPlan(int line, const std::string& text) {
  std::fprintf(stderr, "bench_floor: plan line %d: %s\n", line, text.c_str());
  std::exit(2);
}

// The plan's text, read whole.
std::string ReadText(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open the plan", path);
  std::string text;
  char buffer[1 << 16];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("cannot read the plan", path);
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// The next word of the line from at on, and at moved past it and the blank after.
std::string Word(const std::string& line, std::size_t& at) {
  const std::size_t end = std::min(line.find(' ', at), line.size());
  std::string word = line.substr(at, end - at);
  at = std::min(end + 1, line.size());
  return word;
}

bool Number(const std::string& word, std::int64_t& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(word.c_str(), &end, 10);
  return !word.empty() && *end == '\0' && errno == 0 && value >= 0;
}

std::vector<Step> ReadPlan(const char* planPath) {
  const std::string text = ReadText(planPath);
  std::vector<Step> steps;
  int number = 0;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string line = text.substr(from, end - from);
    from = end + 1;
    ++number;
    Step step;
    std::size_t at = 0;
    step.what = Word(line, at);
    bool usable = step.what == "read" || step.what == "create" || step.what == "write" ||
                  step.what == "replace" || step.what == "remove" || step.what == "syncfs";
    if (step.what == "write") usable = usable && Number(Word(line, at), step.at);
    if (step.what == "create" || step.what == "write" || step.what == "replace") {
      usable = usable && Number(Word(line, at), step.from) && Number(Word(line, at), step.length);
    }
    step.path = line.substr(at);
    if (!usable || step.path.empty()) BadPlan(number, line);
    steps.push_back(step);
  }
  return steps;
}

// The payload, mapped and read in at once: its bytes cost the floor no copy.
struct Payload {
  const char* bytes = nullptr;
  std::int64_t size = 0;
};

Payload MapPayload(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open the payload", path);
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fail("cannot stat the payload", path);
  Payload payload;
  payload.size = st.st_size;
  if (payload.size > 0) {
    void* mapped = ::mmap(nullptr, static_cast<std::size_t>(payload.size), PROT_READ,
                          MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapped == MAP_FAILED) Fail("cannot map the payload", path);
    payload.bytes = static_cast<const char*>(mapped);
  }
  ::close(fd);
  return payload;
}

void WriteAll(int fd, const Payload& payload, const Step& step) {
  if (step.from < 0 || step.length < 0 || step.from + step.length > payload.size) {
    errno = EINVAL;
    Fail("bytes beyond the payload", step.path);
  }
  std::int64_t done = 0;
  while (done < step.length) {
    const ssize_t n = ::pwrite(fd, payload.bytes + step.from + done,
                               static_cast<std::size_t>(step.length - done), step.at + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("cannot write", step.path);
    done += n;
  }
}

void ReadThrough(const std::string& path) {
  alignas(4096) static char buffer[128 * 1024];
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path);
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("cannot read", path);
    if (n == 0) break;
  }
  ::close(fd);
}

int Open(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) Fail("cannot open", path);
  return fd;
}

void Close(int fd, const std::string& path) {
  if (::close(fd) != 0) Fail("cannot close", path);
}

// The replace steps from first on, up to the first step of another kind; returns that one.
std::size_t Replace(const std::vector<Step>& steps, std::size_t first, const Payload& payload) {
  std::size_t end = first;
  while (end < steps.size() && steps[end].what == "replace") ++end;
  std::vector<int> fds;
  for (std::size_t i = first; i < end; ++i) {
    const std::string temporary = steps[i].path + ".~floor";
    const int fd = Open(temporary, O_WRONLY | O_CREAT | O_EXCL);
    WriteAll(fd, payload, steps[i]);
    if (::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) != 0) Fail("cannot start", temporary);
    fds.push_back(fd);
  }
  for (std::size_t i = first; i < end; ++i) {
    if (::fsync(fds[i - first]) != 0) Fail("cannot sync", steps[i].path + ".~floor");
    Close(fds[i - first], steps[i].path + ".~floor");
  }
  for (std::size_t i = first; i < end; ++i) {
    const std::string temporary = steps[i].path + ".~floor";
    if (::rename(temporary.c_str(), steps[i].path.c_str()) != 0) Fail("cannot rename", temporary);
  }
  return end;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_floor PLAN PAYLOAD\n");
    return 2;
  }
  const std::vector<Step> steps = ReadPlan(argv[1]);
  const Payload payload = MapPayload(argv[2]);
  for (std::size_t i = 0; i < steps.size();) {
    const Step& step = steps[i];
    if (step.what == "replace") {
      i = Replace(steps, i, payload);
      continue;
    }
    if (step.what == "read") {
      ReadThrough(step.path);
    } else if (step.what == "create" || step.what == "write") {
      const int flags = step.what == "create" ? O_WRONLY | O_CREAT | O_EXCL : O_WRONLY;
      const int fd = Open(step.path, flags);
      WriteAll(fd, payload, step);
      Close(fd, step.path);
    } else if (step.what == "remove") {
      if (::unlink(step.path.c_str()) != 0) Fail("cannot remove", step.path);
    } else {
      const int fd = Open(step.path, O_RDONLY | O_DIRECTORY);
      if (::syncfs(fd) != 0) Fail("cannot sync", step.path);
      Close(fd, step.path);
    }
    ++i;
  }
  return 0;
}
