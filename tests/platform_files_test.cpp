// DOS-style paths, text lines and the DOS error words.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/files.h"
#include "test_support.h"
#include "toolkit/toolkit.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Runs the action and returns the words of the FatalError it throws, or "no error" if it comes
// back normally. Exceptions of other types pass through and fail the test.
std::string WordsOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::FatalError& error) {
    return error.words;
  }
  return "no error";
}

// ReadLine's false marks the end of the text, so an empty line in the middle is still collected.
std::vector<std::string> ReadAllLines(const std::string& path) {
  platform::TextReader reader = platform::OpenTextReader(path);
  std::vector<std::string> lines;
  std::string line;
  while (platform::ReadLine(reader, line)) lines.push_back(line);
  return lines;
}

TEST(HostPath, BackslashesAndLetterCaseAreMappedToTheHost) {
  TempDir dir;
  WriteBytes(dir / "Msgs" / "MESSAGE.CTL", "x");
  std::string base = dir.str();
  // Directory and file name are both matched without regard to case, and the result carries the
  // spelling found on disk.
  EXPECT_EQ(platform::HostPath(base + "\\msgs\\message.ctl"), base + "/Msgs/MESSAGE.CTL");
  EXPECT_EQ(platform::HostPath(base + "\\MSGS\\Message.Ctl"), base + "/Msgs/MESSAGE.CTL");
  // A name found nowhere stays as written, so a created file takes it.
  EXPECT_EQ(platform::HostPath(base + "\\msgs\\New.Txt"), base + "/Msgs/New.Txt");
  // Doubled and trailing separators name the same places.
  EXPECT_EQ(platform::HostPath(base + "\\msgs\\\\message.ctl"), base + "/Msgs/MESSAGE.CTL");
  EXPECT_EQ(platform::HostPath(base + "\\MSGS\\"), base + "/Msgs");
  EXPECT_EQ(platform::HostPath(base + "\\Msgs\\MESSAGE.CTL"), base + "/Msgs/MESSAGE.CTL");
  // Creating under another spelling must open MESSAGE.CTL itself. On a host that tells case apart,
  // two files would otherwise stand side by side.
  platform::TextWriter writer = platform::CreateTextWriter(base + "\\MSGS\\message.ctl");
  platform::CloseTextWriter(writer);
  EXPECT_FALSE(
      std::filesystem::exists(dir / "Msgs" / "message.ctl"));  // the existing name is reused
}

TEST(TextLines, DosAndUnixLineEndsAndTheCtrlZEnd) {
  TempDir dir;
  // A final line end starts no further line, so "two" with or without CR LF gives the same list.
  // Ctrl-Z ends the text even in mid-line: "two" before it is kept and "more" after it is not
  // read. A Ctrl-Z straight after a line end adds no empty line, and a CR without LF stays in the
  // line.
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"one\r\n\r\nthree\r\n\x1a", {"one", "", "three"}},
      {"one\r\ntwo\x1agarbage\r\nmore\r\n", {"one", "two"}},
      {"", {}},
      {"\x1a", {}},
      {"a\rb\r\n", {"a\rb"}},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / "t.txt", c.bytes);
    // The file is written as t.txt and asked for as T.TXT, so opening it also depends on the case
    // matching.
    EXPECT_EQ(ReadAllLines(dir.str() + "\\T.TXT"), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST(TextLines, LongFilesAcrossBufferBoundaries) {
  TempDir dir;
  std::string bytes;
  // The text comes to 228,890 bytes, and the line lengths change with the number of digits, so
  // line ends fall at shifting places in a read buffer.
  for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  WriteBytes(dir / "big.txt", bytes);
  std::vector<std::string> lines = ReadAllLines(dir.str() + "\\big.txt");
  // This has to be an ASSERT: with fewer lines, the index below would run past the vector.
  ASSERT_EQ(lines.size(), 20000u);
  EXPECT_EQ(lines[12345], "line 12345");
}

TEST(TextLines, WrittenLinesEndWithCrLf) {
  TempDir dir;
  platform::TextWriter writer = platform::CreateTextWriter(dir.str() + "\\out.txt");
  platform::WriteLine(writer, "first");
  platform::WriteLine(writer, "");
  platform::CloseTextWriter(writer);
  // Appending must keep the two lines already there, and the bytes CDh must go out unconverted.
  writer = platform::AppendTextWriter(dir.str() + "\\out.txt");
  platform::WriteLine(writer, "\xCD\xCD");
  platform::CloseTextWriter(writer);
  EXPECT_EQ(ReadBytes(dir / "out.txt"), "first\r\n\r\n\xCD\xCD\r\n");
}

TEST(FatalErrors, DosWordsForFailedOpensAndWrites) {
  TempDir dir;
  WriteBytes(dir / "file", "x");
  std::filesystem::create_directory(dir / "sub");
  std::string base = dir.str();
  EXPECT_EQ(WordsOf([&] { platform::OpenFile(base + "\\missing", platform::OpenMode::kRead); }),
            "File not found");
  EXPECT_EQ(WordsOf([&] { platform::OpenFile(base + "\\nodir\\x", platform::OpenMode::kRead); }),
            "Path not found");
  // A plain file used as a directory gives the same words as a directory that is missing.
  EXPECT_EQ(WordsOf([&] { platform::OpenFile(base + "\\file\\x", platform::OpenMode::kRead); }),
            "Path not found");
  EXPECT_EQ(WordsOf([&] { platform::OpenFile(base + "\\sub", platform::OpenMode::kRead); }),
            "Path/File access error");
  // Linux's /dev/full can be opened but fails writes for lack of space. Create, write and close
  // all stand inside the action, so the error counts whether it comes at the write or only when
  // buffered text is flushed.
  std::filesystem::create_symlink("/dev/full", dir / "full");
  EXPECT_EQ(WordsOf([&] {
              platform::TextWriter w = platform::CreateTextWriter(base + "\\full");
              platform::WriteLine(w, "x");
              platform::CloseTextWriter(w);
            }),
            "Disk full");
  // Root is not held back by the permission bits, so the check would fail for it.
  if (::geteuid() != 0) {
    ::chmod((dir / "file").c_str(), 0400);
    EXPECT_EQ(WordsOf([&] { platform::OpenFile(base + "\\file", platform::OpenMode::kReadWrite); }),
              "Permission denied");
  }
}

TEST(FileTest, FileExistsOnlyForReadableFiles) {
  TempDir dir;
  WriteBytes(dir / "here.lst", "");
  // Found is -1, the Basic value for true, and an empty file counts as found. A directory or an
  // empty name gives 0.
  EXPECT_EQ(toolkit::FileExists(dir.str() + "\\HERE.LST"), -1);
  EXPECT_EQ(toolkit::FileExists(dir.str() + "\\gone.lst"), 0);
  EXPECT_EQ(toolkit::FileExists(dir.str()), 0);
  EXPECT_EQ(toolkit::FileExists(""), 0);
}

}  // namespace
