/*
 * Reads candela.cfg on its own and turns what is odd in it into sentences for the sysop; an empty
 * result means that there is nothing to warn of. The number of lines is judged first, then each of
 * the first five lines for a byte-order mark and for control bytes, so that one line can give two
 * warnings.
 */
#include "run/config_warnings.h"

#include <cstdio>

#include "files/text_file.h"
#include "run/config.h"
#include "text/number_list.h"

namespace candela {

namespace {

constexpr int kValues = 5;

const char* const kValueNames[kValues] = {"the listing area", "the greeting area",
                                          "the bulletin directory", "the bulletin name",
                                          "the greeting filter"};

// Two digits, the h and the closing null fill the four characters exactly, as a byte is FFh at
// most.
std::string Hex(unsigned char byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02Xh", byte);
  return text;
}

// The control bytes of a line and where they stand, the first few of
// them: "a control byte, 09h at character 18"; empty for none.
std::string ControlBytes(const std::string& line) {
  constexpr int kShown = 3;
  std::vector<std::string> found;
  int count = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(line[i]);
    if (byte >= 0x20 && byte != 0x7F) continue;
    // Counting goes on past kShown so that the rest can be told: five control bytes give three
    // places and "2 more".
    if (++count <= kShown) found.push_back(Hex(byte) + " at character " + std::to_string(i + 1));
  }
  if (count == 0) return "";
  if (count > kShown) found.push_back(std::to_string(count - kShown) + " more");
  return (count == 1 ? "a control byte, " : std::to_string(count) + " control bytes, ") +
         ListText(found);
}

}  // namespace

std::vector<std::string> ProgramConfigurationWarnings(const std::string& programDir) {
  const std::vector<std::string> lines = files::ReadTextLines(programDir + "\\candela.cfg");
  std::vector<std::string> warnings;
  const int count = static_cast<int>(lines.size());
  if (count > kValues) {
    warnings.push_back("candela.cfg has " + std::to_string(count) +
                       " lines: only the first 5 are read");
  } else if (count < kValues) {
    std::vector<std::string> missing;
    for (int i = count; i < kValues; ++i)
      missing.push_back(std::to_string(i + 1) + " (" + kValueNames[i] + ")");
    warnings.push_back("candela.cfg has " + Plural(count, "line", "lines") + ", not 5: " +
                       (missing.size() == 1 ? "line " : "lines ") + ListText(missing) +
                       (missing.size() == 1 ? " is" : " are") + " taken as empty");
  }
  for (int i = 0; i < count && i < kValues; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    const std::string where =
        "candela.cfg line " + std::to_string(i + 1) + " (" + kValueNames[i] + ")";
    if (line.starts_with(kByteOrderMark)) {
      warnings.push_back(where + " begins with a byte-order mark (EF BB BF), which is not read " +
                         "as part of its value");
    } else if (const std::size_t at = line.find(kByteOrderMark); at != std::string::npos) {
      warnings.push_back(where + " holds a byte-order mark (EF BB BF) at character " +
                         std::to_string(at + 1) + ", which is read as part of its value");
    }
    // The bytes of a byte-order mark are all above 7Fh, so ControlBytes does not report them a
    // second time.
    const std::string controls = ControlBytes(line);
    if (!controls.empty()) {
      warnings.push_back(where + " holds " + controls + ", read as part of its value");
    }
  }
  return warnings;
}

}  // namespace candela
