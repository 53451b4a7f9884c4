/*
 * Checks how the settings of a run are read from five text files, two readers filling one
 * RunSettings. ReadHostSettings takes the LR setting from gt.cnf; ReadConfiguration takes
 * directories, node address, board name and sysop name from the other four. ConfigTree writes a
 * good set of files, and a test overwrites the one it is about, reads again and compares fields.
 * The files depend on each other: the node address from SCHEDULE.BBS selects the line in
 * NODELIST.BBS, and the number of lines in sysop.bbs decides where the board name comes from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/errors.h"
#include "files/file.h"
#include "run/candela.h"
#include "run/config.h"
#include "test_support.h"

namespace candela {
namespace {

using testing_support::TempDir;
using testing_support::WriteBytes;

// Lines joined the DOS way, CR LF after each.
std::string Dos(const std::vector<std::string>& lines) {
  // The last line gets its CR LF too, so the file has as many lines as the list, and an empty list
  // gives an empty file.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A node-list line: address in columns 1-7, then text placed from column 42.
std::string NodeLine(const std::string& address, const std::string& fromColumn42) {
  std::string line = address;
  // Padding to 41 characters puts the next one in column 42. A seven-character address gets 34
  // blanks.
  line.resize(41, ' ');
  return line + fromColumn42;
}

// sysop.bbs of count lines, with extra lines put in from line 2 on.
std::vector<std::string> SysopLines(int count, const std::vector<std::string>& extra = {}) {
  // Filler lines bring the file to exactly count lines, as the layout depends on that number. With
  // 418 and one extra line, they run from OPTION2 to OPTION417. Extra lines are not cut if they
  // already exceed count.
  std::vector<std::string> lines;
  lines.push_back("SYSOP=Jane Citizen");
  for (const std::string& line : extra) lines.push_back(line);
  while (static_cast<int>(lines.size()) < count)
    lines.push_back("OPTION" + std::to_string(lines.size()) + "=0");
  return lines;
}

// A host directory and a program directory with all five files.
struct ConfigTree {
  TempDir root;
  RunSettings settings;

  ConfigTree() {
    testing_support::PinMoment(1996, 3, 15);
    settings.hostDir = (root / "gt").string();
    settings.programDir = (root / "pvk").string();
    std::filesystem::create_directories(root / "gt");
    std::filesystem::create_directories(root / "pvk");
    Host("gt.cnf", Dos({"LR C:\\GT\\LR"}));
    Program("candela.cfg", Dos({"C:\\GT\\SYSOP", "C:\\GT\\BDAY", "C:\\GT\\BULL", "BDAY", "1??"}));
    Host("SCHEDULE.BBS", Dos({"NET=012", "NODE=345"}));
    // Ten lines are well below the 418 of the long layout, so by default the names come from the
    // node list.
    Host("sysop.bbs", Dos(SysopLines(10)));
    // The address is on two lines, and the first one has to win; a reader that went on would
    // return "Second Match".
    Host("NODELIST.BBS", Dos({NodeLine("012/344", "Other Board          Other Sysop"),
                              NodeLine("012/345", "Candela Test Board    Jane Citizen"),
                              NodeLine("012/345", "Second Match         Nobody")}));
  }
  void Host(const std::string& name, const std::string& bytes) {
    WriteBytes(root / "gt" / name, bytes);
  }
  void Program(const std::string& name, const std::string& bytes) {
    WriteBytes(root / "pvk" / name, bytes);
  }
  // gt.cnf is read by the first call and the other four files by the second. Tests about a single
  // file call just the reader concerned.
  void ReadAll() {
    ReadHostSettings(settings);
    ReadConfiguration(settings);
  }
};

TEST(ConfigFiles, ReadsEveryFieldFromAPlainTree) {
  ConfigTree tree;
  tree.ReadAll();
  const RunSettings& s = tree.settings;
  EXPECT_EQ(s.hostLrSetting, "C:\\GT\\LR");
  EXPECT_EQ(s.listingAreaDir, "C:\\GT\\SYSOP");
  EXPECT_EQ(s.greetingAreaDir, "C:\\GT\\BDAY");
  EXPECT_EQ(s.bulletinDir, "C:\\GT\\BULL");
  EXPECT_EQ(s.bulletinName, "BDAY");
  EXPECT_EQ(s.greetingFilter, "1??");
  EXPECT_EQ(s.nodeAddress, "012/345");
  // Short sysop.bbs: both names from this node's line, right-trimmed only.
  EXPECT_EQ(s.boardName, "Candela Test Board");
  // The sysop field starts in column 62 and the name in column 64, hence the two leading blanks.
  EXPECT_EQ(s.sysopName, "  Jane Citizen");
}

struct HostSettingsCase {
  std::string text;
  std::string expected;
};

TEST(ConfigFiles, HostLrSettingIsTheLastLrLineFromCharacterFour) {
  // A line counts if it starts with LR in capitals, and the last such line wins even when it is
  // too short to hold a value: "LR" alone clears the earlier setting. Character 3 is skipped
  // whatever it is, so "LRD:\GLUED" loses its D. Trailing blanks stay.
  const HostSettingsCase cases[] = {
      {Dos({"XX 1", "LR D:\\FIRST", "ZZ 2", "LR=D:\\SECOND  "}), "D:\\SECOND  "},
      {Dos({"LR D:\\LR", "lr D:\\LOWER"}), "D:\\LR"},
      {Dos({"lr D:\\LOWER", " LR D:\\INDENTED"}), ""},
      {Dos({"LR D:\\LR", "LR"}), ""},
      {Dos({"LR D:\\LR", "LR:"}), ""},
      {Dos({"LRD:\\GLUED"}), ":\\GLUED"},
      {"", ""},
  };
  for (const HostSettingsCase& c : cases) {
    ConfigTree tree;
    tree.Host("gt.cnf", c.text);
    ReadHostSettings(tree.settings);
    EXPECT_EQ(tree.settings.hostLrSetting, c.expected) << c.text;
  }
}

TEST(ConfigFiles, ProgramConfigurationTakesFiveTrimmedLines) {
  ConfigTree tree;
  // The third line is all blanks and becomes an empty setting, but keeps its place, so the fourth
  // is still the bulletin name. Lines six and seven are ignored.
  tree.Program("candela.cfg", Dos({"  C:\\GT\\SYSOP  ", "C:\\GT\\BDAY", "     ", " BDAY", "1??",
                                   "C:\\SIXTH", "C:\\SEVENTH"}));
  ReadConfiguration(tree.settings);
  EXPECT_EQ(tree.settings.listingAreaDir, "C:\\GT\\SYSOP");
  EXPECT_EQ(tree.settings.greetingAreaDir, "C:\\GT\\BDAY");
  EXPECT_EQ(tree.settings.bulletinDir, "");
  EXPECT_EQ(tree.settings.bulletinName, "BDAY");
  EXPECT_EQ(tree.settings.greetingFilter, "1??");

  // The same settings are read into again: fields whose lines are now missing must be emptied, not
  // keep the values of the first read.
  tree.Program("candela.cfg", Dos({"", "C:\\GT\\BDAY"}));
  ReadConfiguration(tree.settings);
  EXPECT_EQ(tree.settings.listingAreaDir, "");
  EXPECT_EQ(tree.settings.greetingAreaDir, "C:\\GT\\BDAY");
  EXPECT_EQ(tree.settings.bulletinDir, "");
  EXPECT_EQ(tree.settings.bulletinName, "");
  EXPECT_EQ(tree.settings.greetingFilter, "");
}

struct ScheduleCase {
  std::string text;
  std::string expected;
};

TEST(ConfigFiles, NodeAddressFromNetAndNodeLines) {
  // The last NET and the last NODE line win, in either order, and each gives at most three
  // characters: "NET=0123456" becomes "012". Keywords must be in capitals at the start of the
  // line. The slash is there even when both parts are missing.
  const ScheduleCase cases[] = {
      {Dos({"NET=012", "NODE=345"}), "012/345"},
      {Dos({"NODE=345", "NET=012"}), "012/345"},
      {Dos({"NET=999", "NODE=111", "NET=012", "NODE=345"}), "012/345"},
      {Dos({"NET=0123456", "NODE=3456789"}), "012/345"},
      {Dos({"NET=7", "NODE=345"}), "7/345"},
      {Dos({"net=012", "node=345", " NET=012"}), "/"},
      {Dos({"NODE=345"}), "/345"},
      {"", "/"},
  };
  for (const ScheduleCase& c : cases) {
    ConfigTree tree;
    tree.Host("SCHEDULE.BBS", c.text);
    ReadConfiguration(tree.settings);
    EXPECT_EQ(tree.settings.nodeAddress, c.expected) << c.text;
  }
}

TEST(ConfigFiles, SysopFileOf417LinesUsesTheNodeListBoardName) {
  ConfigTree tree;
  // One line short of the long layout, so the BOARDNAME line is present but must be passed over.
  tree.Host("sysop.bbs", Dos(SysopLines(417, {"BOARDNAME=\"The Long Board\""})));
  ReadConfiguration(tree.settings);
  EXPECT_EQ(tree.settings.boardName, "Candela Test Board");
  EXPECT_EQ(tree.settings.sysopName, "  Jane Citizen");
}

TEST(ConfigFiles, SysopFileOf418LinesUsesItsBoardNameLine) {
  ConfigTree tree;
  tree.Host("sysop.bbs", Dos(SysopLines(418, {"BOARDNAME=\"The Long Board\""})));
  ReadConfiguration(tree.settings);
  EXPECT_EQ(tree.settings.boardName, "The Long Board");
  // The file's SYSOP line is not the source here: other tests in this layout show the name
  // following the node list.
  EXPECT_EQ(tree.settings.sysopName, "Jane Citizen");  // trimmed in this layout
}

struct BoardNameCase {
  std::vector<std::string> lines;
  std::string expected;
};

TEST(ConfigFiles, BoardNameLineRules) {
  // BOARDNAME may stand anywhere in the line, but the value is read from character 12 all the
  // same. In the comment line the word takes characters 3 to 11, so the value starts at the equals
  // sign. Quotes are removed throughout, then blanks at both ends, and the last matching line
  // wins.
  const BoardNameCase cases[] = {
      {{"BOARDNAME=\"First\"", "BOARDNAME=\"Second\""}, "Second"},
      {{"BOARDNAME=Plain Board"}, "lain Board"},  // character 11 is always skipped
      {{"BOARDNAME=\"  Spaced \"Quoted\" Board \"   "}, "Spaced Quoted Board"},
      {{"; BOARDNAME=\"Comment\""}, "=Comment"},  // read from character 12 all the same
      {{"boardname=\"Lower\""}, ""},
      {{"BOARDNAME=\""}, ""},
      {{}, ""},
  };
  for (const BoardNameCase& c : cases) {
    ConfigTree tree;
    // 500 lines are past the limit of 418, so the BOARDNAME rules apply.
    tree.Host("sysop.bbs", Dos(SysopLines(500, c.lines)));
    ReadConfiguration(tree.settings);
    EXPECT_EQ(tree.settings.boardName, c.expected) << (c.lines.empty() ? "" : c.lines[0]);
  }
}

TEST(ConfigFiles, ColumnSixtyTwoBelongsToBothNamesInTheShortLayout) {
  ConfigTree tree;
  // Board name in columns 42-62, sysop name from column 63, more after 80.
  tree.Host("NODELIST.BBS",
            Dos({NodeLine("012/345", "ABCDEFGHIJKLMNOPQRSTUSysop Name        EXTRA")}));
  ReadConfiguration(tree.settings);
  EXPECT_EQ(tree.settings.boardName, "ABCDEFGHIJKLMNOPQRSTU");
  EXPECT_EQ(tree.settings.sysopName, "USysop Name");

  // The overlap is the same in the long layout, where the board name no longer comes from this
  // line.
  tree.Host("sysop.bbs", Dos(SysopLines(418)));
  ReadConfiguration(tree.settings);
  EXPECT_EQ(tree.settings.sysopName, "USysop Name");
}

TEST(ConfigFiles, NoMatchingNodeLineLeavesTheNamesEmpty) {
  ConfigTree tree;
  // Old values are put in first, to show that a failed search clears the names instead of leaving
  // them.
  tree.settings.boardName = "stale";
  tree.settings.sysopName = "stale";
  // None of these may match 012/345: another node, an address cut short, an empty line, and one
  // without its leading zero.
  tree.Host("NODELIST.BBS", Dos({NodeLine("012/344", "Other Board          Other Sysop"), "012/34",
                                 "", NodeLine("12/345", "Near Miss")}));
  ReadConfiguration(tree.settings);
  EXPECT_EQ(tree.settings.boardName, "");
  EXPECT_EQ(tree.settings.sysopName, "");

  tree.Host("sysop.bbs", Dos(SysopLines(418, {"BOARDNAME=\"Kept\""})));
  ReadConfiguration(tree.settings);
  EXPECT_EQ(tree.settings.boardName, "Kept");
  // In the long layout the sysop name still depends on the node list, even though the file has a
  // SYSOP line.
  EXPECT_EQ(tree.settings.sysopName, "");
}

TEST(ConfigFiles, ShortNodeLinesGiveThePartThatExists) {
  ConfigTree tree;
  // The text ends in column 52, before the sysop field begins, so that name is empty and reading
  // past the end is no error.
  tree.Host("NODELIST.BBS", Dos({NodeLine("012/345", "Short Board")}));
  ReadConfiguration(tree.settings);
  EXPECT_EQ(tree.settings.boardName, "Short Board");
  EXPECT_EQ(tree.settings.sysopName, "");

  tree.Host("NODELIST.BBS", Dos({"012/345"}));
  ReadConfiguration(tree.settings);
  EXPECT_EQ(tree.settings.boardName, "");
  EXPECT_EQ(tree.settings.sysopName, "");
}

// The same configuration as a DOS machine might leave it: line ends, Ctrl-Z
// tails and the case of the file names all vary.
struct DosStyle {
  const char* label;
  std::string eol;
  std::string tail;   // after the last line end
  bool lastLineOpen;  // the last line has no line end
  bool lowerNames;
};

TEST(ConfigFiles, DosTreesOfEveryStyleReadAlike) {
  // The rubbish after Ctrl-Z holds an LR and a NET line, which would replace the right values if
  // reading went on.
  const DosStyle styles[] = {
      {"CR LF", "\r\n", "", false, false},
      {"CR LF and Ctrl-Z", "\r\n", "\x1a", false, false},
      {"CR LF, open last line, Ctrl-Z", "\r\n", "\x1a", true, true},
      {"Ctrl-Z then rubbish", "\r\n", "\x1aLR X:\\JUNK\r\nNET=999\r\n", false, true},
      {"LF only", "\n", "", false, true},
      {"LF only, open last line", "\n", "", true, false},
  };
  // Puts a line end between lines and, unless the last line is to stay open, after the last one;
  // the tail follows in either case.
  auto join = [](const DosStyle& style, const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      text += lines[i];
      if (i + 1 < lines.size() || !style.lastLineOpen) text += style.eol;
    }
    return text + style.tail;
  };
  for (const DosStyle& style : styles) {
    ConfigTree tree;
    for (const char* name :
         {"gt.cnf", "candela.cfg", "SCHEDULE.BBS", "sysop.bbs", "NODELIST.BBS"}) {
      // The files of the constructor go first, or the same name would exist in two spellings and
      // either could be opened. Removing a file from the directory it is not in does nothing.
      std::filesystem::remove(tree.root / "gt" / name);
      std::filesystem::remove(tree.root / "pvk" / name);
    }
    // Changes the whole name to one case, so "gt.cnf" becomes GT.CNF, or "SCHEDULE.BBS" becomes
    // schedule.bbs, while the readers ask for the same names as before.
    auto name = [&](std::string upper) {
      for (char& c : upper) {
        if (style.lowerNames && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!style.lowerNames && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
      return upper;
    };
    tree.Host(name("gt.cnf"), join(style, {"XX 1", "LR C:\\GT\\LR"}));
    tree.Program(name("candela.cfg"),
                 join(style, {"C:\\GT\\SYSOP", "C:\\GT\\BDAY", "C:\\GT\\BULL", "BDAY", "1??"}));
    tree.Host(name("SCHEDULE.BBS"), join(style, {"NET=012", "NODE=345"}));
    // Exactly 418 lines: a line lost or cut off in some style would bring back the node list's
    // board name.
    tree.Host(name("sysop.bbs"), join(style, SysopLines(418, {"BOARDNAME=\"Dos Board\""})));
    tree.Host(name("NODELIST.BBS"),
              join(style, {NodeLine("012/344", "Other"),
                           NodeLine("012/345", "Node Board            Jane Citizen")}));
    tree.ReadAll();
    const RunSettings& s = tree.settings;
    EXPECT_EQ(s.hostLrSetting, "C:\\GT\\LR") << style.label;
    EXPECT_EQ(s.listingAreaDir, "C:\\GT\\SYSOP") << style.label;
    EXPECT_EQ(s.greetingFilter, "1??") << style.label;
    EXPECT_EQ(s.nodeAddress, "012/345") << style.label;
    EXPECT_EQ(s.boardName, "Dos Board") << style.label;  // 418 lines counted
    EXPECT_EQ(s.sysopName, "Jane Citizen") << style.label;
  }
}

TEST(ConfigFiles, LineCountFollowsTheDosLineRules) {
  // 417 lines each way of ending a file: still the short layout.
  std::string lines = Dos(SysopLines(416, {"BOARDNAME=\"Long\""}));
  for (const std::string& last : {std::string("LAST\r\n\x1a"), std::string("LAST"),
                                  std::string("LAST\x1a"), std::string("LAST\n\x1a\r\n")}) {
    ConfigTree tree;
    tree.Host("sysop.bbs", lines + last);
    ReadConfiguration(tree.settings);
    EXPECT_EQ(tree.settings.boardName, "Candela Test Board") << last.size();
  }
  ConfigTree tree;
  // LAST is again the 417th line, and the empty line after it reaches 418, so the BOARDNAME line
  // now applies.
  tree.Host("sysop.bbs", lines + "LAST\r\n\r\n");  // an empty 418th line counts
  ReadConfiguration(tree.settings);
  EXPECT_EQ(tree.settings.boardName, "Long");
}

struct MissingCase {
  const char* name;
  bool inProgramDir;
};

TEST(ConfigFiles, MissingFilesAreFatal) {
  const MissingCase cases[] = {{"gt.cnf", false},
                               {"candela.cfg", true},
                               {"SCHEDULE.BBS", false},
                               {"sysop.bbs", false},
                               {"NODELIST.BBS", false}};
  for (const MissingCase& c : cases) {
    // A new tree for each case, so that just one file is missing and the error must name that one.
    ConfigTree tree;
    std::filesystem::path dir = tree.root / (c.inProgramDir ? "pvk" : "gt");
    std::filesystem::remove(dir / c.name);
    // The path is expected as the directory, a backslash and the name as asked for, not as mapped
    // to the host.
    std::string expectedPath =
        (c.inProgramDir ? tree.settings.programDir : tree.settings.hostDir) + "\\" + c.name;
    try {
      tree.ReadAll();
      // Without this a run that ignored the missing file would pass, since the checks stand in the
      // handler.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const files::FatalError& e) {
      EXPECT_EQ(e.words, "File not found") << c.name;
      EXPECT_EQ(e.path, expectedPath);
    }
  }
}

TEST(ConfigFiles, MissingDirectoryIsPathNotFound) {
  ConfigTree tree;
  // The file is missing here as well, but the words must tell a missing directory from a missing
  // file.
  tree.settings.hostDir = (tree.root / "nowhere").string();
  try {
    ReadHostSettings(tree.settings);
    ADD_FAILURE() << "no error";
  } catch (const files::FatalError& e) {
    EXPECT_EQ(e.words, "Path not found");
    EXPECT_EQ(e.path, tree.settings.hostDir + "\\gt.cnf");
  }
}

}  // namespace
}  // namespace candela
