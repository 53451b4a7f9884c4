// Shared helpers of the tests: temporary directories, whole-file reads and
// writes, texts laid out as the program lays them, shell commands, and the
// platform reset with a pinned moment.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/dos_path.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "platform/time.h"

namespace testing_support {

// A fresh directory under the system's temporary directory, removed afterwards.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "candela-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    path = made;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string str() const { return path.string(); }
  std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a directory tree holds, to show that something left it as it was:
// every entry's kind and permission bits, and a regular file's bytes or a
// link's target, by its path below the root (a FIFO is never read).
inline std::map<std::string, std::string> TreeSnapshot(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    fs::file_status status = entry.symlink_status();
    std::string what = std::to_string(static_cast<int>(status.permissions())) + " ";
    if (fs::is_symlink(status)) {
      what += "link to " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_directory(status)) {
      what += "directory";
    } else if (fs::is_regular_file(status)) {
      what += "file " + ReadBytes(entry.path());
    } else {
      what += "other";
    }
    tree[fs::relative(entry.path(), root).string()] = what;
  }
  return tree;
}

// The names of the entries of a directory.
inline std::set<std::string> FileNames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

// A 128-byte header record holding only a message number, as an earlier post would.
inline std::string HeaderWithNumber(int number) {
  std::string record(128, '\0');
  record[1] = static_cast<char>(number & 0xFF);
  record[2] = static_cast<char>((number >> 8) & 0xFF);
  return record;
}

inline std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(n < 0 ? 0 : n), ' ');
}

// A text followed by NUL bytes up to its field's width.
inline std::string NulPadded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), '\0');
}

// Lines joined the way a DOS text file holds them, each ended by CR LF.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// What a shell command prints on standard output, and its exit status.
struct ShellRun {
  std::string out;
  int status = -1;
};

inline ShellRun RunShell(const std::string& command) {
  ShellRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline std::string Shell(const std::string& command) {
  return RunShell(command).out;
}

// Runs body in a child process (a run that may die or must not change this
// one) and gives the text it returned, or "child failed".
inline std::string TextFromChild(const std::function<std::string()>& body) {
  platform::StopTicker();  // no other thread may be running at the fork
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string text;
    try {
      text = body();
    } catch (...) {
      ::_exit(2);
    }
    ssize_t written = ::write(pipeFds[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return text;
}

// Memory console, no pauses, blank screen, and the date and time pinned.
inline void PinMoment(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  platform::ResetForTest();
  files::ForgetLookups();
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  std::time_t when = ::timegm(&t);
  std::tm back{};
  ::gmtime_r(&when, &back);
  platform::TheControls().fixedNow =
      platform::DateTime{year, month, day, hour, minute, second, back.tm_wday};
}

}  // namespace testing_support
