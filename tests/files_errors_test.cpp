// What the DOS words of a fatal error hide: the cause found when it is met,
// and the one line that tells words, path, origin and cause.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <vector>

#include "files/errors.h"
#include "files/file.h"
#include "files/write_test.h"
#include "test_support.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteBytes;

// Runs the action and hands back a copy of the FatalError it throws. An action that returns
// normally gives the words "no error" with the other fields empty, so a case can expect success as
// well as failure. Exceptions of another type pass through and fail the test.
files::FatalError ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const files::FatalError& error) {
    return error;
  }
  return files::FatalError{"no error", "", "", ""};
}

TEST(FatalErrorCauses, TheCauseTellsWhatTheWordsHide) {
  TempDir dir;
  const std::string base = dir.str();
  namespace fs = std::filesystem;
  WriteBytes(dir / "file", "x");
  fs::create_directories(dir / "Sub" / "deeper");
  // The link's target is an ordinary file, so a refusal to open the link comes from its being a
  // link and not from what it points to.
  fs::create_symlink(dir / "file", dir / "link");
  ::mkfifo((dir / "fifo").c_str(), 0600);
  // Builds an action for the table without running it. Path and mode are captured by value because
  // the path passed in is a temporary that is gone by the time the loop calls the action.
  auto open = [](const std::string& path, files::OpenMode mode) {
    return [path, mode] { files::OpenFile(path, mode); };
  };
  const struct Case {
    const char* what;
    std::function<void()> action;
    std::string words, cause;  // the cause with @ for the directory
  } cases[] = {
      {"a missing file: the words say it all", open(base + "\\missing", files::OpenMode::kRead),
       "File not found", ""},
      {"the first directory that is missing, not the deepest",
       open(base + "\\gone\\deeper\\x", files::OpenMode::kRead), "Path not found",
       "no such directory: @/gone"},
      {"found whatever its letter case", open(base + "\\SUB\\gone\\x", files::OpenMode::kRead),
       "Path not found", "no such directory: @/Sub/gone"},
      {"a file where a directory must be", open(base + "\\file\\x", files::OpenMode::kRead),
       "Path not found", "not a directory: @/file"},
      {"a directory missing at the end of the path",
       [&] { files::ThrowFatal("Path not found", base + "\\Sub\\GTMSGS"); }, "Path not found",
       "no such directory: @/Sub/GTMSGS"},
      {"a directory to be read as a file", open(base + "\\sub", files::OpenMode::kRead),
       "Path/File access error", "it is a directory"},
      {"a link where a file is written", open(base + "\\link", files::OpenMode::kReadWrite),
       "Path/File access error", "it is a symbolic link"},
      {"a FIFO", open(base + "\\fifo", files::OpenMode::kRead), "Path/File access error",
       "it is a FIFO"},
      {"a device", [] { files::CheckWritable("/dev/null"); }, "Path/File access error",
       "it is a device"},
      {"a full disk says it all", [&] { files::ThrowErrno(ENOSPC, base + "\\file"); }, "Disk full",
       ""},
      {"a quota", [&] { files::ThrowErrno(EDQUOT, base + "\\file"); }, "Disk full",
       "disk quota reached"},
      {"a file-size limit", [&] { files::ThrowErrno(EFBIG, base + "\\file"); }, "Disk full",
       "file size limit reached"},
      {"a read-only file system", [&] { files::ThrowErrno(EROFS, base + "\\file"); },
       "Permission denied", "read-only file system"},
      {"not permitted", [&] { files::ThrowErrno(EPERM, base + "\\file"); }, "Permission denied",
       "operation not permitted"},
      {"rights the account lacks say it all", [&] { files::ThrowErrno(EACCES, base + "\\file"); },
       "Permission denied", ""},
      {"a cause the thrower gives is kept",
       [&] { files::ThrowFatal("Path not found", base + "\\gone\\x", "given"); }, "Path not found",
       "given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const files::FatalError error = ErrorOf(c.action);
    EXPECT_EQ(error.words, c.words);
    std::string cause = c.cause;
    // The temporary directory's path is known only at run time, so the first @ becomes base:
    // "@/gone" turns into base + "/gone". A cause without @ is compared as it stands.
    if (const std::size_t at = cause.find('@'); at != std::string::npos) cause.replace(at, 1, base);
    EXPECT_EQ(error.cause, cause);
    // None of the throwers used here names an origin; the field is left empty for a caller to fill
    // in, as the next test does.
    EXPECT_EQ(error.origin, "");
  }
}

TEST(FatalErrorCauses, AHugePathIsShownByItsFirstBytesAndSaidToBeTooLong) {
  // Starts with 8 bytes and grows by 5 at a time until it reaches 65536, so it ends at 65538 bytes
  // (8 + 13106 * 5).
  std::string huge = "/nowhere";
  while (huge.size() < (1u << 16)) huge += "\\Deep";
  files::FatalError error = ErrorOf([&] { files::ThrowFatal("Path not found", huge); });
  // The excess length is not put in the cause; ErrorText adds it to the line itself.
  EXPECT_EQ(error.cause, "");
  error.origin = "GTPATH";
  // The 64 bytes kept are "/nowhere" (8), eleven times "\Deep" (55) and one more separator, so the
  // shown part ends in a slash before the dots.
  std::string first = huge.substr(0, 64);
  for (char& c : first) c = c == '\\' ? '/' : c;
  EXPECT_EQ(files::ErrorText(error), "Path not found: " + first + "... (GTPATH; " +
                                         std::to_string(huge.size()) +
                                         " bytes, longer than the system allows)");
}

TEST(FatalErrorText, WordsPathThenOriginAndCauseWhenKnown) {
  const struct Case {
    // The fields are filled in the order words, path, cause, origin, while the text puts the
    // origin before the cause. The rows cover neither, each alone and both; with neither, the
    // brackets are left out too.
    files::FatalError error;
    const char* text;
  } cases[] = {
      {{"File not found", "/srv/gt\\gt.cnf", "", ""}, "File not found: /srv/gt/gt.cnf"},
      {{"File not found", "/srv/gt\\gt.cnf", "", "GTPATH"},
       "File not found: /srv/gt/gt.cnf (GTPATH)"},
      {{"Permission denied", "/srv/b\\X", "read-only file system", ""},
       "Permission denied: /srv/b/X (read-only file system)"},
      {{"Permission denied", "/srv/b\\X", "read-only file system",
        "candela.cfg line 3: the bulletin directory"},
       "Permission denied: /srv/b/X (candela.cfg line 3: the bulletin directory; read-only file "
       "system)"},
  };
  for (const Case& c : cases) EXPECT_EQ(files::ErrorText(c.error), c.text);
}

TEST(CheckWritableOfMany, EachNameIsTestedAndEachDirectoryOnce) {
  TempDir dir;
  const std::string base = dir.str();
  namespace fs = std::filesystem;
  fs::create_directories(dir / "GTMSGS");
  WriteBytes(dir / "GTMSGS" / "00002.MES", "x");
  // 00004.MES points to a file that passes in the first case, so its refusal rests on the link
  // alone.
  fs::create_symlink(dir / "GTMSGS" / "00002.MES", dir / "GTMSGS" / "00004.MES");
  const std::string texts = base + "\\GTMSGS\\";
  const struct Case {
    const char* what;
    std::vector<std::string> paths;
    std::string words, path;  // the error and the name it is about; none when all pass
  } cases[] = {
      {"missing names and a file in one directory",
       {texts + "00001.MES", texts + "00002.MES", texts + "00003.MES"},
       "",
       ""},
      {"a link after names that pass",
       {texts + "00001.MES", texts + "00003.MES", texts + "00004.MES"},
       "Path/File access error",
       texts + "00004.MES"},
      {"a second directory is tested for itself",
       {texts + "00001.MES", base + "\\gone\\00001.MES"},
       "Path not found",
       base + "\\gone\\00001.MES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const files::FatalError error = ErrorOf([&] { files::CheckWritable(c.paths); });
    // Empty words in a row stand for success, which ErrorOf reports as "no error". Its path is
    // then empty too, so the next check also holds for a row that passes.
    EXPECT_EQ(error.words, c.words.empty() ? "no error" : c.words);
    // The path reported is the name as the caller passed it, backslashes included, not its host
    // form.
    EXPECT_EQ(error.path, c.path);
  }
}

}  // namespace
