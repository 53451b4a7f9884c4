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
      // A piece no larger than the rest of the file as opened, and a byte
      // more so that a short read still tells its end: resizing zeroes it.
      const std::int64_t rest = reader.file.lengthAtOpen - reader.offset;
      const std::size_t want = rest >= 0 && static_cast<std::uint64_t>(rest) < kTextChunk
                                   ? static_cast<std::size_t>(rest) + 1
                                   : kTextChunk;
      reader.buffer.resize(want);
      std::size_t n = ReadAt(reader.file, reader.offset, reader.buffer.data(), want);
      reader.buffer.resize(n);
      reader.offset += static_cast<std::int64_t>(n);
      reader.pos = 0;
      // ReadAt stops short only at the end of the file: no read to find it again.
      if (n < want) reader.atEnd = true;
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

namespace {

// Makes room for a line of this many bytes and its CR LF: what is buffered
// goes out first when the line would carry it past a piece, so that the
// buffer, reserved once, never grows and copies itself.
void MakeRoom(TextWriter& writer, std::size_t bytes) {
  if (!writer.buffer.empty() && writer.buffer.size() + bytes + 2 > kTextChunk) Flush(writer);
  if (writer.buffer.capacity() < kTextChunk) writer.buffer.reserve(kTextChunk);
}

void EndLine(TextWriter& writer) {
  writer.buffer.append("\r\n", 2);
  if (writer.buffer.size() >= kTextChunk) Flush(writer);  // a line longer than a piece
}

}  // namespace

void WriteLine(TextWriter& writer, const std::string& line) {
  MakeRoom(writer, line.size());
  writer.buffer += line;
  EndLine(writer);
}

void WriteLineOf(TextWriter& writer, std::initializer_list<std::string_view> parts) {
  std::size_t bytes = 0;
  for (std::string_view part : parts) bytes += part.size();
  MakeRoom(writer, bytes);
  for (std::string_view part : parts) writer.buffer += part;
  EndLine(writer);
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
