// The host's and the program's configuration files. Keys are matched
// case-sensitively at fixed 1-based character positions; each file is opened,
// read and closed before the next one.
#include "run/config.h"

#include <cstdlib>

#include "files/file.h"
#include "files/text_file.h"
#include "text/trim.h"
#include "toolkit/toolkit.h"

namespace candela {

namespace {

// Characters a-b (from 1) of line, or the part of them that exists.
std::string Characters(const std::string& line, std::size_t a, std::size_t b) {
  if (a > line.size()) return "";
  return line.substr(a - 1, b - a + 1);
}

// Characters from a (from 1) to the end of line.
std::string From(const std::string& line, std::size_t a) {
  return a > line.size() ? "" : line.substr(a - 1);
}

bool StartsWith(const std::string& line, const char* key) {
  return line.rfind(key, 0) == 0;
}

std::string PathIn(const std::string& dir, const char* name) {
  return dir + "\\" + name;
}

}  // namespace

void ReadProgramConfiguration(RunSettings& settings) {
  files::TextReader reader = files::OpenTextReader(PathIn(settings.programDir, "candela.cfg"));
  std::string lines[5];
  std::string line;
  for (int i = 0; i < 5 && files::ReadLine(reader, line); ++i) {
    if (line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    lines[i] = Trim(line);
  }
  files::CloseFile(reader.file);
  settings.listingAreaDir = lines[0];
  settings.greetingAreaDir = lines[1];
  settings.bulletinDir = lines[2];
  settings.bulletinName = lines[3];
  settings.greetingFilter = lines[4];
}

bool ReadLeftOut(RunSettings& settings) {
  settings.leftOut = LeftOut{};
  files::TextReader reader;
  if (!files::OpenFileIfThere(PathIn(settings.programDir, kLeftOutFileName.c_str()),
                              files::OpenMode::kRead, reader.file)) {
    return false;
  }
  std::vector<std::string> lines;
  std::string line;
  while (files::ReadLine(reader, line)) lines.push_back(line);
  files::CloseFile(reader.file);
  settings.leftOut = LeftOutOf(lines);
  return true;
}

void ReadSchedule(RunSettings& settings) {
  files::TextReader reader = files::OpenTextReader(PathIn(settings.hostDir, "SCHEDULE.BBS"));
  std::string net, node, line;
  while (files::ReadLine(reader, line)) {
    if (StartsWith(line, "NET=")) {
      net = Characters(line, 5, 7);
    } else if (StartsWith(line, "NODE=")) {
      node = Characters(line, 6, 8);
    }
  }
  files::CloseFile(reader.file);
  settings.nodeAddress = net + "/" + node;
}

long CountLines(const std::string& dosPath) {
  files::TextReader reader = files::OpenTextReader(dosPath);
  long count = 0;
  std::string line;
  while (files::ReadLine(reader, line)) ++count;
  files::CloseFile(reader.file);
  return count;
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string VariableHint(const std::string& name) {
  const bool host = name == "GTPATH";
  return std::string(host ? "the host's directory" : "CANDELA's own directory") + ", e.g. " + name +
         (host ? "=/srv/bbs/gt" : "=/srv/bbs/candela") + " (see candela(1))";
}

std::vector<std::string> ConfiguredAreas(const RunSettings& settings) {
  return {settings.greetingAreaDir, settings.listingAreaDir};
}

namespace {

// The value of the last line holding "BOARDNAME=", from character 12 on (past
// the key and the opening quote), without any double quote.
std::string BoardNameLine(const std::string& path) {
  files::TextReader reader = files::OpenTextReader(path);
  std::string name, line;
  while (files::ReadLine(reader, line)) {
    if (line.find("BOARDNAME=") != std::string::npos) name = Trim(From(line, 12));
  }
  files::CloseFile(reader.file);
  name.resize(static_cast<std::size_t>(toolkit::StripChars(name, "\"")));
  return Trim(name);
}

// This node's line of NODELIST.BBS: the first whose characters 1-7 are the
// node address. Returns false when there is none.
bool FindNodeLine(const RunSettings& settings, std::string& found) {
  files::TextReader reader = files::OpenTextReader(PathIn(settings.hostDir, "NODELIST.BBS"));
  std::string line;
  bool matched = false;
  while (files::ReadLine(reader, line)) {
    if (Characters(line, 1, 7) == settings.nodeAddress) {
      found = line;
      matched = true;
      break;
    }
  }
  files::CloseFile(reader.file);
  return matched;
}

}  // namespace

void ReadBoardAndSysop(RunSettings& settings) {
  const std::string sysopPath = PathIn(settings.hostDir, "sysop.bbs");
  bool longLayout = CountLines(sysopPath) > kShortSysopLines;
  settings.boardName = longLayout ? BoardNameLine(sysopPath) : "";
  settings.sysopName = "";
  std::string node;
  if (!FindNodeLine(settings, node)) return;
  if (longLayout) {
    settings.sysopName = Trim(Characters(node, 62, 80));
  } else {
    // Column 62 belongs to both fields in this layout.
    settings.boardName = TrimRight(Characters(node, 42, 62));
    settings.sysopName = TrimRight(Characters(node, 62, 80));
  }
}

void ReadHostSettings(RunSettings& settings) {
  files::TextReader reader = files::OpenTextReader(PathIn(settings.hostDir, "gt.cnf"));
  std::string value, line;
  while (files::ReadLine(reader, line)) {
    if (StartsWith(line, "LR")) value = From(line, 4);  // character 3 is the separator
  }
  files::CloseFile(reader.file);
  settings.hostLrSetting = value;
}

void ReadConfiguration(RunSettings& settings) {
  ReadProgramConfiguration(settings);
  ReadLeftOut(settings);
  ReadSchedule(settings);
  ReadBoardAndSysop(settings);
}

}  // namespace candela
