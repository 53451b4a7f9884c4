// Text files the DOS way: lines read up to CR LF, a lone LF or a Ctrl-Z, and
// lines written with CR LF, both in large pieces.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "files/file.h"

namespace files {

// Reads a text file line by line: a line ends at CR LF or a lone LF, a last
// line without an end counts, and a Ctrl-Z byte ends the file.
struct TextReader {
  File file;
  std::string buffer;
  std::size_t pos = 0;
  std::int64_t offset = 0;
  bool atEnd = false;
};

TextReader OpenTextReader(const std::string& dosPath, OpenMode mode = OpenMode::kRead);
bool ReadLine(TextReader& reader, std::string& line);
// Every line of a text file, read as above.
std::vector<std::string> ReadTextLines(const std::string& dosPath, OpenMode mode = OpenMode::kRead);

// Writes a text file; every line ends with CR LF. Output is buffered and
// written in large pieces; CloseTextWriter writes the rest.
struct TextWriter {
  File file;
  std::string buffer;
  std::int64_t offset = 0;
};

TextWriter CreateTextWriter(const std::string& dosPath);
// A new file named dosPrefix and eight random letters and digits.
TextWriter CreateUniqueTextWriter(const std::string& dosPrefix);
void WriteLine(TextWriter& writer, const std::string& line);
// One line made of these parts in turn, without putting them together first.
void WriteLineOf(TextWriter& writer, std::initializer_list<std::string_view> parts);
// Writes what is buffered now, so that it stays even if the run stops later.
void FlushTextWriter(TextWriter& writer);
void CloseTextWriter(TextWriter& writer);

}  // namespace files
