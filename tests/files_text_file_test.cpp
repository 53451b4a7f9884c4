// Text files written in pieces and read while they grow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/text_file.h"
#include "test_support.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// A piece of the writer's buffer is 64 KiB: lines that meet its end, lines
// longer than it, and lines made of parts all come out whole and in order.
TEST(TextWriter, LinesAroundAndBeyondAPieceComeOutInOrder) {
  const std::string nearPiece(65536 - 2, 'a');
  const std::string beyondPiece(200000, 'b');
  const std::vector<std::vector<std::string>> cases = {
      {nearPiece, "next"},
      {"x", nearPiece, "y"},
      {"x", beyondPiece, "y", beyondPiece},
      {std::string(65535, 'c'), std::string(65535, 'd'), ""},
  };
  TempDir dir;
  for (const std::vector<std::string>& lines : cases) {
    files::TextWriter writer = files::CreateTextWriter(dir.str() + "\\out.txt");
    std::string expected;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Every other line goes in as its first byte and the rest.
      if (i % 2 == 1 && !lines[i].empty()) {
        files::WriteLineOf(writer, {std::string_view(lines[i]).substr(0, 1), "",
                                    std::string_view(lines[i]).substr(1)});
      } else {
        files::WriteLine(writer, lines[i]);
      }
      expected += lines[i] + "\r\n";
    }
    files::CloseTextWriter(writer);
    EXPECT_EQ(ReadBytes(dir / "out.txt"), expected) << lines.size() << " lines";
  }
}

// The reader reads no more than the file held when it was opened, and a byte
// more: what was added since is still read.
TEST(TextReader, LinesAddedAfterTheOpenAreRead) {
  TempDir dir;
  for (std::size_t before : {0, 10, 70000}) {
    const std::string first(before, 'e');
    WriteBytes(dir / "t.txt", first + "\r\n");
    files::TextReader reader = files::OpenTextReader(dir.str() + "\\t.txt");
    WriteBytes(dir / "t.txt", first + "\r\n" + "added\r\n" + std::string(70000, 'f') + "\r\n");
    std::vector<std::string> lines;
    std::string line;
    while (files::ReadLine(reader, line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{first, "added", std::string(70000, 'f')})) << before;
  }
}

}  // namespace
