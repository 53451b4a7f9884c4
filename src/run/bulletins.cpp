// The plain and the colour birthday bulletins: a banner, one line per name of
// the listing report, and a closing rule. Both are built under temporary
// names and renamed into place only when both are whole, so a caller never
// reads half a bulletin and a failed run leaves the last good ones.
#include "run/bulletins.h"

#include <string>
#include <vector>

#include "birthdays/scan.h"
#include "platform/files.h"
#include "text/centre.h"
#include "text/mixed.h"

namespace candela {

namespace {

const std::string kClearScreen = "\x1B[2J";
const std::string kBrightWhite = "\x1B[1;37m";
const std::string kBrightGreen = "\x1B[1;32m";
const std::string kBrightCyan = "\x1B[1;36m";
const std::string kBrightRed = "\x1B[1;31m";
const std::string kBlinkWhite = "\x1B[0;5;30;40m\x1B[1;37m";
const std::string kResetColour = "\x1B[0m";

const std::string kRule(79, '\xCD');
const std::string kNameIndent(29, ' ');

constexpr int kPlainWidth = 78;
constexpr int kColourWidth = 86;
constexpr int kWishWidth = 100;  // the wish line carries two sequences

// Never a DOS 8.3 name, so it cannot be another program's bulletin; eight
// random letters and digits follow it.
const std::string kTemporarySuffix = ".~tmp";

struct Banner {
  std::string heading, notice, date, invitation, wish;
};

Banner MakeBanner(const RunSettings& settings) {
  return Banner{
      "CANDELA v" + settings.versionText + " Birthday Bulletin",
      "I've " + ProperCase(" Just Noticed that the following people have Birthdays today"),
      settings.todayLong,
      ProperCase("So why not join me in wishing them all a"),
      "B I G    H A P P Y    B I R T H D A Y",
  };
}

std::vector<std::string> PlainBanner(const Banner& b) {
  return {kClearScreen,
          CentreText(b.heading, kPlainWidth),
          "",
          CentreText(b.notice, kPlainWidth),
          "",
          CentreText(b.date, kPlainWidth),
          "",
          CentreText(b.invitation, kPlainWidth),
          "",
          CentreText(b.wish, kPlainWidth),
          "",
          kRule,
          ""};
}

std::vector<std::string> ColourBanner(const Banner& b) {
  return {kClearScreen,
          CentreText(kBrightWhite + b.heading, kColourWidth),
          "",
          CentreText(kBrightGreen + b.notice, kColourWidth),
          "",
          CentreText(kBrightWhite + b.date, kColourWidth),
          "",
          CentreText(kBrightGreen + b.invitation, kColourWidth),
          "",
          CentreText(kBlinkWhite + b.wish + kResetColour, kWishWidth),
          "",
          kBrightCyan + kRule,
          ""};
}

void WriteLines(platform::TextWriter& writer, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) platform::WriteLine(writer, line);
}

// Makes the writer's bytes durable before the rename publishes them, then closes it.
void Finish(platform::TextWriter& writer) {
  platform::FlushTextWriter(writer);
  platform::SyncFile(writer.file);
  platform::CloseTextWriter(writer);
}

// Deletes the temporary files unless the bulletins were put in place.
struct TemporaryFiles {
  std::vector<std::string> paths;
  bool kept = false;
  ~TemporaryFiles() {
    if (kept) return;
    for (const std::string& path : paths) {
      try {
        platform::DeleteFile(path);
      } catch (const platform::FatalError&) {
        // The error being reported matters more than a leftover scratch file.
      }
    }
  }
};

}  // namespace

void WriteBulletins(const RunSettings& settings) {
  // Never write into the root directory; the run skips this step anyway.
  if (settings.bulletinDir.empty()) return;

  bool hostBulletin =
      settings.bulletinDir == settings.hostDir || settings.bulletinDir == settings.hostLrSetting;
  std::string base = settings.bulletinDir + "\\" + settings.bulletinName;
  std::string plainName = base + (hostBulletin ? ".bbs" : "");
  std::string colourName = base + ".cbs";
  // New files of unique names beside the bulletins, made exclusively: no
  // link or other file planted there is ever written through.
  TemporaryFiles temporaries;

  try {
    platform::TextWriter plain = platform::CreateUniqueTextWriter(plainName + kTemporarySuffix);
    temporaries.paths.push_back(plain.file.path);
    platform::TextWriter colour = platform::CreateUniqueTextWriter(colourName + kTemporarySuffix);
    temporaries.paths.push_back(colour.file.path);
    Banner banner = MakeBanner(settings);
    WriteLines(plain, PlainBanner(banner));
    WriteLines(colour, ColourBanner(banner));

    platform::TextReader report = platform::OpenTextReader(
        settings.programDir + "\\" + kListingReportName, platform::OpenMode::kReadOwn);
    std::string name;
    while (platform::ReadLine(report, name)) {
      platform::WriteLine(plain, kNameIndent + name);
      platform::WriteLine(colour, kNameIndent + kBrightRed + name);
    }

    WriteLines(plain, {"", kRule, ""});
    WriteLines(colour, {"", kBrightCyan + kRule + kResetColour, ""});
    Finish(plain);
    Finish(colour);
    platform::RenameFile(plain.file.path, plainName);
    platform::RenameFile(colour.file.path, colourName);
    temporaries.kept = true;
  } catch (platform::FatalError& error) {
    // Name the bulletin the sysop knows, not its temporary file.
    if (error.path.rfind(plainName + kTemporarySuffix, 0) == 0) error.path = plainName;
    if (error.path.rfind(colourName + kTemporarySuffix, 0) == 0) error.path = colourName;
    throw;
  }
}

}  // namespace candela
