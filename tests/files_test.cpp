// DOS-style paths, text lines and the DOS error words.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "files/dos_path.h"
#include "files/errors.h"
#include "files/file.h"
#include "files/text_file.h"
#include "test_support.h"
#include "toolkit/toolkit.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Reduces an action to the DOS words of the FatalError it throws, or "no error" when it returns,
// so that one EXPECT_EQ checks both that it failed and how. Exceptions of other types are not
// caught.
std::string WordsOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const files::FatalError& error) {
    return error.words;
  }
  return "no error";
}

std::vector<std::string> ReadAllLines(const std::string& path) {
  files::TextReader reader = files::OpenTextReader(path);
  std::vector<std::string> lines;
  std::string line;
  while (files::ReadLine(reader, line)) lines.push_back(line);
  return lines;
}

TEST(HostPath, BackslashesAndLetterCaseAreMappedToTheHost) {
  TempDir dir;
  WriteBytes(dir / "Msgs" / "MESSAGE.CTL", "x");
  std::string base = dir.str();
  EXPECT_EQ(files::HostPath(base + "\\msgs\\message.ctl"), base + "/Msgs/MESSAGE.CTL");
  EXPECT_EQ(files::HostPath(base + "\\MSGS\\Message.Ctl"), base + "/Msgs/MESSAGE.CTL");
  // A name found nowhere stays as written, so a created file takes it.
  EXPECT_EQ(files::HostPath(base + "\\msgs\\New.Txt"), base + "/Msgs/New.Txt");
  // Doubled and trailing separators name the same places.
  EXPECT_EQ(files::HostPath(base + "\\msgs\\\\message.ctl"), base + "/Msgs/MESSAGE.CTL");
  EXPECT_EQ(files::HostPath(base + "\\MSGS\\"), base + "/Msgs");
  EXPECT_EQ(files::HostPath(base + "\\Msgs\\MESSAGE.CTL"), base + "/Msgs/MESSAGE.CTL");
  files::TextWriter writer = files::CreateTextWriter(base + "\\MSGS\\message.ctl");
  files::CloseTextWriter(writer);
  EXPECT_FALSE(
      std::filesystem::exists(dir / "Msgs" / "message.ctl"));  // the existing name is reused
}

// A directory is looked up once; one that has gone since is looked for again.
TEST(HostPath, ADirectoryMadeAgainUnderAnotherCaseIsFoundAgain) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Msgs");
  std::string base = dir.str();
  // New.Txt does not exist and the lookup does not create it, which is why the plain remove of the
  // still empty directory below succeeds.
  EXPECT_EQ(files::HostPath(base + "\\MSGS\\New.Txt"), base + "/Msgs/New.Txt");
  std::filesystem::remove(dir / "Msgs");
  std::filesystem::create_directories(dir / "msgs");
  EXPECT_EQ(files::HostPath(base + "\\MSGS\\New.Txt"), base + "/msgs/New.Txt");
  std::filesystem::remove(dir / "msgs");
  // With no directory left under either spelling, the asked "MSGS" stays as written, just as a
  // missing file name does.
  EXPECT_EQ(files::HostPath(base + "\\MSGS\\New.Txt"), base + "/MSGS/New.Txt");
}

// A directory's names are read once; what the run itself makes, renames and
// deletes there is seen by the lookups after it.
TEST(HostPath, TheRunsOwnFilesAreSeenInADirectoryAlreadyRead) {
  TempDir dir;
  WriteBytes(dir / "Msgs" / "Readme.Txt", "x");
  const std::string msgs = dir.str() + "\\MSGS";
  const std::string host = dir.str() + "/Msgs/";
  EXPECT_EQ(files::HostPath(msgs + "\\README.TXT"), host + "Readme.Txt");
  EXPECT_EQ(files::HostPath(msgs + "\\readme.TXT"), host + "Readme.Txt");
  using files::OpenMode;
  // The order of the rows matters: the last one renames the Made.Txt that the first one created.
  // Each row makes a file in mixed case, and the lookup in capitals has to return that spelling.
  struct Case {
    const char* made;
    const char* lookedUp;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"Made.Txt", "MADE.TXT",
       [](const std::string& path) {
         files::TextWriter writer = files::CreateTextWriter(path);
         files::CloseTextWriter(writer);
       }},
      {"New.Txt", "NEW.TXT",
       [](const std::string& path) { files::OpenFile(path, OpenMode::kCreateNew); }},
      {"Grown.Txt", "GROWN.TXT",
       [](const std::string& path) { files::OpenFile(path, OpenMode::kAppendCreate); }},
      {"Moved.Txt", "MOVED.TXT",
       [&](const std::string& path) { files::RenameFile(msgs + "\\made.txt", path); }},
  };
  for (const Case& c : cases) {
    c.make(msgs + "\\" + c.made);
    EXPECT_EQ(files::HostPath(msgs + "\\" + c.lookedUp), host + c.made) << c.made;
  }
  EXPECT_EQ(files::HostPath(msgs + "\\MADE.TXT"), host + "MADE.TXT");  // renamed away
  files::File unique = files::CreateUniqueFile(msgs + "\\B.~tmp");
  // CreateUniqueFile adds eight characters to the name it is given. They are not known beforehand,
  // so they are cut from the path here to build both the expected host name and the upper-case
  // form to ask for.
  const std::string suffix = unique.path.substr(unique.path.size() - 8);
  std::string upper = suffix;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(files::HostPath(msgs + "\\b.~TMP" + upper), host + "B.~tmp" + suffix);
  files::DeleteFile(msgs + "\\moved.txt");
  EXPECT_EQ(files::HostPath(msgs + "\\MOVED.TXT"), host + "MOVED.TXT");
}

// Of two names alike but for letter case, the one left after the run deletes
// the other is found.
TEST(HostPath, TheNameLeftOfTwoAlikeIsFound) {
  TempDir dir;
  WriteBytes(dir / "a.txt", "x");
  WriteBytes(dir / "A.TXT", "y");
  // "A.txt" is spelt like neither file, so either one may be returned. The test takes whichever
  // came back, deletes it, and expects the other.
  const std::string first = files::HostPath(dir.str() + "\\A.txt");
  const std::string name = first.substr(first.find_last_of('/') + 1);
  ASSERT_TRUE(name == "a.txt" || name == "A.TXT") << name;
  files::DeleteFile(dir.str() + "\\" + name);
  EXPECT_EQ(files::HostPath(dir.str() + "\\A.txt"),
            (dir / (name == "a.txt" ? "A.TXT" : "a.txt")).string());
}

// Of names alike but for letter case, the one spelt as asked is found, also
// once the directory's names are kept.
TEST(HostPath, OfNamesAlikeTheOneSpeltAsAskedIsFound) {
  TempDir dir;
  WriteBytes(dir / "Msgs" / "a.txt", "x");
  WriteBytes(dir / "Msgs" / "A.TXT", "y");
  const std::string msgs = dir.str() + "\\Msgs\\";
  // A name not there has the directory's names read and kept.
  ASSERT_EQ(files::HostPath(msgs + "NEW.TXT"), (dir / "Msgs" / "NEW.TXT").string());
  // Two rounds make each name be asked for again after the other one, so an answer kept for one
  // spelling would show up if it were given for the other.
  for (int round = 0; round < 2; ++round) {
    for (const char* name : {"a.txt", "A.TXT"}) {
      EXPECT_EQ(files::HostPath(msgs + name), (dir / "Msgs" / name).string()) << name;
    }
  }
}

// A directory replaced since its names were read is read again, whether the
// name looked up was among them or not.
TEST(HostPath, ADirectoryReplacedSinceItWasReadIsReadAgain) {
  // "OLD.TXT" is among the names read, but the new directory spells it old.txt instead of Old.Txt;
  // "NEW.TXT" was not there before. A stale list would give Old.Txt for the first and NEW.TXT for
  // the second.
  struct Case {
    const char* lookedUp;
    const char* inTheNewOne;
  } cases[] = {{"OLD.TXT", "old.txt"}, {"NEW.TXT", "new.txt"}};
  for (const Case& c : cases) {
    TempDir dir;
    WriteBytes(dir / "Msgs" / "Old.Txt", "x");
    const std::string msgs = dir.str() + "\\Msgs\\";
    ASSERT_EQ(files::HostPath(msgs + "OLD.TXT"), (dir / "Msgs" / "Old.Txt").string());
    std::filesystem::rename(dir / "Msgs", dir / "Gone");
    WriteBytes(dir / "Msgs" / c.inTheNewOne, "y");
    EXPECT_EQ(files::HostPath(msgs + c.lookedUp), (dir / "Msgs" / c.inTheNewOne).string())
        << c.lookedUp;
  }
}

// An open file tells the host path it was opened by and its length then.
TEST(OpenFile, TheHostPathAndTheLengthOfTheOpenFile) {
  TempDir dir;
  WriteBytes(dir / "Msgs" / "File.Txt", "abc");
  files::File file = files::OpenFile(dir.str() + "\\MSGS\\FILE.TXT", files::OpenMode::kRead);
  EXPECT_EQ(file.hostPath, (dir / "Msgs" / "File.Txt").string());
  EXPECT_EQ(file.lengthAtOpen, 3);
  bool created = false;
  files::File made =
      files::OpenFile(dir.str() + "\\MSGS\\New.Txt", files::OpenMode::kAppendCreate, &created);
  EXPECT_TRUE(created);
  EXPECT_EQ(made.hostPath, (dir / "Msgs" / "New.Txt").string());
  EXPECT_EQ(made.lengthAtOpen, 0);
}

// LF ends a line and a CR right before it is dropped, while a CR elsewhere stays ("a\rb"). The
// last line needs no end. Ctrl-Z (1Ah) ends the text even in mid-line: "two\x1agarbage" gives
// "two" and nothing after it, and a file that holds only the mark has no lines.
TEST(TextLines, DosAndUnixLineEndsAndTheCtrlZEnd) {
  TempDir dir;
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
    EXPECT_EQ(ReadAllLines(dir.str() + "\\T.TXT"), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST(TextLines, LongFilesAcrossBufferBoundaries) {
  TempDir dir;
  std::string bytes;
  // Lines of 8 to 12 bytes add up to 228890 bytes. The number in each line equals its index, so a
  // line lost or doubled before 12345, which begins at byte 137030, would shift the one checked.
  for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  WriteBytes(dir / "big.txt", bytes);
  std::vector<std::string> lines = ReadAllLines(dir.str() + "\\big.txt");
  ASSERT_EQ(lines.size(), 20000u);
  EXPECT_EQ(lines[12345], "line 12345");
}

TEST(TextLines, WrittenLinesEndWithCrLf) {
  TempDir dir;
  files::TextWriter writer = files::CreateTextWriter(dir.str() + "\\out.txt");
  files::WriteLine(writer, "first");
  files::WriteLine(writer, "");
  files::WriteLine(writer, "\xCD\xCD");
  files::CloseTextWriter(writer);
  EXPECT_EQ(ReadBytes(dir / "out.txt"), "first\r\n\r\n\xCD\xCD\r\n");
}

TEST(FatalErrors, DosWordsForFailedOpensAndWrites) {
  TempDir dir;
  WriteBytes(dir / "file", "x");
  std::filesystem::create_directory(dir / "sub");
  std::string base = dir.str();
  EXPECT_EQ(WordsOf([&] { files::OpenFile(base + "\\missing", files::OpenMode::kRead); }),
            "File not found");
  EXPECT_EQ(WordsOf([&] { files::OpenFile(base + "\\nodir\\x", files::OpenMode::kRead); }),
            "Path not found");
  EXPECT_EQ(WordsOf([&] { files::OpenFile(base + "\\file\\x", files::OpenMode::kRead); }),
            "Path not found");
  EXPECT_EQ(WordsOf([&] { files::OpenFile(base + "\\sub", files::OpenMode::kRead); }),
            "Path/File access error");
  // Three different causes share these DOS words; the cause field of FatalError is what tells a
  // quota or a file-size limit from a full disk.
  for (int err : {ENOSPC, EDQUOT, EFBIG})
    EXPECT_EQ(WordsOf([&] { files::ThrowErrno(err, base + "\\file"); }), "Disk full") << err;
  EXPECT_EQ(WordsOf([&] { files::ThrowErrno(ENAMETOOLONG, base + "\\file"); }), "Path not found");
  // Root may write to a file despite mode 0400, so the open would succeed; the check is made only
  // for other accounts.
  if (::geteuid() != 0) {
    ::chmod((dir / "file").c_str(), 0400);
    EXPECT_EQ(WordsOf([&] { files::OpenFile(base + "\\file", files::OpenMode::kReadWrite); }),
              "Permission denied");
  }
}

}  // namespace

namespace {

TEST(HostPath, DeepAndHugePathsAreLookedUpInBoundedMemory) {
  TempDir dir;
  // 300 levels, each found under another letter case than written.
  std::filesystem::path deep = dir.path;
  std::string written = dir.str();
  // The levels add 900 bytes in all, which leaves the path well below Linux's usual limit of 4096
  // bytes, so this one has to be looked up level by level.
  for (int i = 0; i < 300; ++i) {
    deep /= "Lv";
    written += "\\LV";
  }
  std::filesystem::create_directories(deep);
  WriteBytes(deep / "File.Txt", "x");
  EXPECT_EQ(files::HostPath(written + "\\FILE.TXT"), (deep / "File.Txt").string());
  // Past the system's limit: no lookup, and "Path not found".
  std::string huge = dir.str();
  while (huge.size() < (1u << 20)) huge += "\\Deep";
  EXPECT_EQ(files::HostPath(huge).size(), huge.size());
  EXPECT_EQ(WordsOf([&] { files::OpenFile(huge + "\\x", files::OpenMode::kRead); }),
            "Path not found");
  EXPECT_LT(files::ShownPath(huge).size(), 100u);
}
// A file that may not be there: missing, or in a missing directory, is no
// error; anything else that is not a file to open still is.
TEST(OpenFile, IfThereTellsAMissingFileFromOtherFailures) {
  TempDir dir;
  WriteBytes(dir / "Here.Txt", "abc");
  std::filesystem::create_directory(dir / "Dir");
  files::File file;
  EXPECT_TRUE(files::OpenFileIfThere(dir.str() + "\\HERE.TXT", files::OpenMode::kRead, file));
  EXPECT_EQ(file.lengthAtOpen, 3);
  // A missing file, a missing directory and a file used as a directory all return false without
  // throwing, and kReadWrite does not create the file either.
  for (const char* missing : {"\\GONE.TXT", "\\NODIR\\GONE.TXT", "\\HERE.TXT\\GONE.TXT"}) {
    EXPECT_FALSE(files::OpenFileIfThere(dir.str() + missing, files::OpenMode::kReadWrite, file))
        << missing;
    // The same File object was open on Here.Txt before, so a false result must also leave it
    // without a descriptor, not with the earlier one.
    EXPECT_LT(file.fd, 0);
  }
  EXPECT_THROW(files::OpenFileIfThere(dir.str() + "\\DIR", files::OpenMode::kRead, file),
               files::FatalError);
}

TEST(OpenFile, LinksFifosAndDevicesAreNeverOpened) {
  TempDir dir;
  WriteBytes(dir / "victim", "victim");
  std::filesystem::create_symlink(dir / "victim", dir / "link");
  // The target does not exist. Following this link with kAppendCreate would create "nowhere",
  // which the last check of the test rules out.
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  // Opening a FIFO for reading normally blocks until a writer comes, so the refusal has to come
  // without such a wait, or the test would hang.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const std::string base = dir.str();
  using files::OpenMode;
  struct Case {
    const char* name;
    OpenMode mode;
  } cases[] = {{"link", OpenMode::kReadWrite},   {"link", OpenMode::kAppendCreate},
               {"link", OpenMode::kReadOwn},     {"dangling", OpenMode::kAppendCreate},
               {"fifo", OpenMode::kRead},        {"fifo", OpenMode::kReadWrite},
               {"fifo", OpenMode::kAppendCreate}};
  for (const Case& c : cases) {
    EXPECT_EQ(WordsOf([&] { files::OpenFile(base + "\\" + c.name, c.mode); }),
              "Path/File access error")
        << c.name << " " << static_cast<int>(c.mode);
  }
  EXPECT_EQ(WordsOf([&] { files::OpenFile("/dev/zero", OpenMode::kRead); }),
            "Path/File access error");
  // A file the run makes afresh takes the place of whatever stood there.
  for (const char* name : {"link", "fifo", "dangling"}) {
    // Unlike OpenFile, CreateTextWriter replaces the entry itself, so a link's target is not
    // written to.
    files::TextWriter writer = files::CreateTextWriter(base + "\\" + name);
    files::WriteLine(writer, "new");
    files::CloseTextWriter(writer);
    // symlink_status describes the entry itself; status would follow a link and report its
    // target's type, hiding a link left in place.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name)));
    EXPECT_EQ(ReadBytes(dir / name), "new\r\n");
  }
  EXPECT_EQ(ReadBytes(dir / "victim"), "victim");
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

TEST(OpenFile, UniqueFilesGetNamesOfTheirOwn) {
  TempDir dir;
  files::File a = files::CreateUniqueFile(dir.str() + "\\B.~tmp");
  files::File b = files::CreateUniqueFile(dir.str() + "\\B.~tmp");
  EXPECT_NE(a.path, b.path);
  EXPECT_EQ(a.path.rfind(dir.str() + "\\B.~tmp", 0), 0u);
  // 7 is the length of "\B.~tmp", 8 that of the added suffix.
  EXPECT_EQ(a.path.size(), dir.str().size() + 7 + 8);
}

TEST(Locks, AControlFileLockNeverLetGoEndsTheWait) {
  TempDir dir;
  WriteBytes(dir / "MESSAGE.CTL", std::string(256, '\0'));
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // fcntl record locks belong to a process and do not conflict within it, so the lock has to be
  // held by a child process.
  pid_t holder = ::fork();
  if (holder == 0) {
    // Another poster that keeps the lock.
    int fd = ::open((dir / "MESSAGE.CTL").c_str(), O_RDWR);
    // A zero l_start and l_len with SEEK_SET cover the whole file, whatever its length.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(fd, F_SETLK, &lock);
    // The byte is sent only after the lock call; the parent's read blocks until then, so it cannot
    // reach LockFile too early.
    if (::write(ready[1], "x", 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  platform::ResetForTest();
  files::ForgetLookups();
  platform::TheControls().lockWaitMs = 100;
  files::File control = files::OpenFile(dir.str() + "\\MESSAGE.CTL", files::OpenMode::kReadWrite);
  EXPECT_EQ(WordsOf([&] { files::LockFile(control); }), "Permission denied");
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // SIGKILL ended the holder and waitpid reaped it, so the kernel has dropped its lock. If the
  // lock were still held, LockFile would throw here and fail the test.
  files::LockFile(control);  // free again
  platform::ResetForTest();
  files::ForgetLookups();
}

TEST(Locks, OneRunAtATimeInADirectory) {
  TempDir dir;
  files::File first, second;
  EXPECT_TRUE(files::LockDirectory(dir.str(), first));
  // Both attempts come from one process, so the refusal must work between two opens there, which
  // plain fcntl record locks would not give. Closing the first lets go of the lock.
  EXPECT_FALSE(files::LockDirectory(dir.str(), second));
  files::CloseFile(first);
  EXPECT_TRUE(files::LockDirectory(dir.str(), second));
  // No lock file: the directory stays empty.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
  files::File none;
  // A directory that is not there is no obstacle: the result is true, but no descriptor is held.
  EXPECT_TRUE(files::LockDirectory(dir.str() + "\\missing", none));
  EXPECT_LT(none.fd, 0);
}

}  // namespace
