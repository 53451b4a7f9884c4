// Text files the DOS way: lines read up to CR LF, a lone LF or a Ctrl-Z,
// and lines written with CR LF, both in large pieces.
#include "files/text_file.h"

#include <cstring>
#include <string>
#include <vector>

#include "files/file.h"

namespace files {

TextReader OpenTextReader(const std::string& dosPath, OpenMode mode) {
  TextReader reader;
  reader.file = OpenFile(dosPath, mode);
  return reader;
}

namespace {

// Text is read, and written out, in pieces of this size.
constexpr std::size_t kTextChunk = 65536;

}  // namespace

bool ReadLine(TextReader& reader, std::string& line) {
  line.clear();
  if (reader.atEnd && reader.pos >= reader.buffer.size()) return false;
  bool any = false;
  for (;;) {
    if (reader.pos >= reader.buffer.size()) {
      if (reader.atEnd) break;
      reader.buffer.resize(kTextChunk);
      std::size_t n =
          ReadAt(reader.file, reader.offset, reader.buffer.data(), reader.buffer.size());
      reader.buffer.resize(n);
      reader.offset += static_cast<std::int64_t>(n);
      reader.pos = 0;
      // ReadAt stops short only at the end of the file: no read to find it again.
      if (n < kTextChunk) reader.atEnd = true;
      if (n == 0) break;
    }
    // The line ends at the first LF or Ctrl-Z, whichever comes first.
    const char* data = reader.buffer.data();
    const std::size_t size = reader.buffer.size();
    const void* lf = std::memchr(data + reader.pos, '\n', size - reader.pos);
    std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
    if (const void* eof = std::memchr(data + reader.pos, 0x1A, end - reader.pos))
      end = static_cast<std::size_t>(static_cast<const char*>(eof) - data);
    line.append(reader.buffer, reader.pos, end - reader.pos);
    any = any || end > reader.pos;
    if (end == reader.buffer.size()) {
      reader.pos = end;
      continue;
    }
    if (reader.buffer[end] == 0x1A) {  // Ctrl-Z: the end of the text
      reader.atEnd = true;
      reader.buffer.clear();
      reader.pos = 0;
      break;
    }
    reader.pos = end + 1;  // past the LF
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

namespace {

void Flush(TextWriter& writer) {
  if (writer.buffer.empty()) return;
  WriteAt(writer.file, writer.offset, writer.buffer);
  writer.offset += static_cast<std::int64_t>(writer.buffer.size());
  writer.buffer.clear();
}

}  // namespace

TextWriter CreateTextWriter(const std::string& dosPath) {
  TextWriter writer;
  writer.file = OpenFile(dosPath, OpenMode::kCreate);
  return writer;
}

TextWriter CreateUniqueTextWriter(const std::string& dosPrefix) {
  TextWriter writer;
  writer.file = CreateUniqueFile(dosPrefix);
  return writer;
}

void WriteLine(TextWriter& writer, const std::string& line) {
  writer.buffer += line;
  writer.buffer += "\r\n";
  if (writer.buffer.size() >= kTextChunk) Flush(writer);
}

void FlushTextWriter(TextWriter& writer) {
  Flush(writer);
}

void CloseTextWriter(TextWriter& writer) {
  Flush(writer);
  CloseFile(writer.file);
}

std::vector<std::string> ReadTextLines(const std::string& dosPath, OpenMode mode) {
  std::vector<std::string> lines;
  TextReader reader = OpenTextReader(dosPath, mode);
  std::string line;
  while (ReadLine(reader, line)) lines.push_back(line);
  return lines;
}

}  // namespace files
