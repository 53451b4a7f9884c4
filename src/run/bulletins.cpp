// The plain and the colour birthday bulletins: a banner, one line per name of
// the listing report, and a closing rule, replaced whole as a pair.
#include "run/bulletins.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/errors.h"
#include "files/text_file.h"
#include "platform/cp437.h"
#include "run/bulletin_pair.h"
#include "text/centre.h"
#include "text/mixed.h"

namespace candela {

namespace {

const std::string kNameIndent(29, ' ');

struct Banner {
  std::string heading, notice, date, invitation, wish;
};

Banner MakeBanner(const RunSettings& settings) {
  return Banner{
      "CANDELA v" + settings.versionText + " Birthday Bulletin",
      "I've " + ProperCase(" Just Noticed that the following people have Birthdays today"),
      settings.today.todayLong,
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
          kBulletinRule,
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
          kBrightCyan + kBulletinRule,
          ""};
}

}  // namespace

void WriteBulletins(const RunSettings& settings, const std::vector<std::string>& names) {
  // Never write into the root directory; the run skips this step anyway.
  if (settings.bulletinDir.empty()) return;

  BulletinPair pair;
  try {
    CreateBulletinPair(pair, BulletinPairNames(settings, settings.bulletinName));
    Banner banner = MakeBanner(settings);
    WriteLines(pair.plain, PlainBanner(banner));
    WriteLines(pair.colour, ColourBanner(banner));

    // The names come from the user file: a byte below 20h is "?". They go
    // through the filter together, end to end: it keeps their lengths.
    std::size_t bytes = 0;
    for (const std::string& name : names) bytes += name.size();
    std::string shown;
    shown.reserve(bytes);
    for (const std::string& name : names) shown += name;
    shown = platform::ControlsAsQuestionMarks(std::move(shown));
    const std::string colourIndent = kNameIndent + kBrightRed;
    std::string_view rest = shown;
    for (const std::string& name : names) {
      const std::string_view one = rest.substr(0, name.size());
      rest.remove_prefix(name.size());
      files::WriteLineOf(pair.plain, {kNameIndent, one});
      files::WriteLineOf(pair.colour, {colourIndent, one});
    }

    WriteLines(pair.plain, {"", kBulletinRule, ""});
    WriteLines(pair.colour, {"", kBrightCyan + kBulletinRule + kResetColour, ""});
    PublishBulletinPair(pair);
  } catch (files::FatalError& error) {
    NameTheBulletin(error, pair);
    throw;
  }
}

}  // namespace candela
