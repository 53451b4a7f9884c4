// The coming-birthdays bulletins, in the daily bulletins' shape and colours:
// the heading in white, the texts in green, the dates in white, the names in red.
#include "run/upcoming_bulletin.h"

#include "files/errors.h"
#include "platform/cp437.h"
#include "text/centre.h"
#include "text/daytime.h"

namespace candela {

namespace {

// Names stand six columns deeper than the date they belong under.
const std::string kDateIndent(2, ' ');
const std::string kNameIndent(8, ' ');

// The colour code is part of the text being centred, so the colour line is measured against a
// width of its own.
void Centred(BulletinLines& lines, const std::string& colour, const std::string& text) {
  lines.plain.push_back(CentreText(text, kPlainWidth));
  lines.colour.push_back(CentreText(colour + text, kColourWidth));
}

// Adds one line to each list, which keeps the plain and colour bulletins level line by line.
void Both(BulletinLines& lines, const std::string& plain, const std::string& colour) {
  lines.plain.push_back(plain);
  lines.colour.push_back(colour);
}

// DOS file names are the same in any letter case.
bool SameFileName(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Counts the days scanned, not those with a birthday: seven entries give "In The Next 7 Days".
std::string DaysAhead(const UpcomingScan& scan) {
  return "In The Next " + std::to_string(scan.days.size()) + " Days";
}

}  // namespace

// Goes through all the birthdays found once for each day, so the output follows the order of the
// days whatever order the scan found them in; within a day the scan's order stays.
BulletinLines ComingBulletinBody(const UpcomingScan& scan) {
  BulletinLines lines;
  bool anyone = false;
  for (std::size_t i = 0; i < scan.days.size(); ++i) {
    // Offsets count from 1: days[0] holds the birthdays whose offset is 1.
    const int offset = static_cast<int>(i) + 1;
    bool dated = false;
    for (const ComingBirthday& coming : scan.found) {
      if (coming.offset != offset) continue;
      // The date is written at the day's first birthday, so a day without one leaves no trace. The
      // blank line goes before every dated day except the first.
      if (!dated) {
        if (anyone) Both(lines, "", "");
        const ComingDay& day = scan.days[i];
        std::string date = LongDate(day.day, day.month, day.year);
        Both(lines, kDateIndent + date, kDateIndent + kBrightWhite + date);
        dated = anyone = true;
      }
      // Control characters are replaced before the colour code is joined on, so a name cannot
      // bring in an escape sequence while the code itself stays whole.
      std::string name = platform::ControlsAsQuestionMarks(coming.name);
      Both(lines, kNameIndent + name, kNameIndent + kBrightRed + name);
    }
  }
  if (!anyone) Centred(lines, kBrightGreen, "No Birthdays " + DaysAhead(scan));
  return lines;
}

BulletinLines ComingBulletinLines(const RunSettings& settings, const UpcomingScan& scan) {
  BulletinLines lines;
  Both(lines, kClearScreen, kClearScreen);
  Centred(lines, kBrightWhite, "CANDELA v" + settings.versionText + " Coming Birthdays");
  Both(lines, "", "");
  Centred(lines, kBrightGreen, "Birthdays " + DaysAhead(scan));
  Both(lines, "", "");
  Both(lines, kBulletinRule, kBrightCyan + kBulletinRule);
  Both(lines, "", "");
  BulletinLines body = ComingBulletinBody(scan);
  lines.plain.insert(lines.plain.end(), body.plain.begin(), body.plain.end());
  lines.colour.insert(lines.colour.end(), body.colour.begin(), body.colour.end());
  Both(lines, "", "");
  // The colour is reset on the closing rule, so that bright cyan does not run on into what is
  // shown after the bulletin.
  Both(lines, kBulletinRule, kBrightCyan + kBulletinRule + kResetColour);
  Both(lines, "", "");
  return lines;
}

BulletinNames ComingBulletinNames(const RunSettings& settings, const std::string& baseName) {
  // Built before the comparison because the error reports the plain file's path.
  BulletinNames names = BulletinPairNames(settings, baseName);
  if (SameFileName(baseName, settings.bulletinName)) {
    throw files::FatalError{"Same name as the daily bulletin", names.plain, "",
                            "--upcoming-name, and candela.cfg line 4: the bulletin name"};
  }
  return names;
}

void WriteComingBulletins(const RunSettings& settings, const UpcomingScan& scan,
                          const std::string& baseName) {
  // Never write into the root directory.
  if (settings.bulletinDir.empty()) return;

  BulletinNames names = ComingBulletinNames(settings, baseName);
  BulletinLines lines = ComingBulletinLines(settings, scan);
  // Declared outside the try so that the handler can still consult it.
  BulletinPair pair;
  try {
    CreateBulletinPair(pair, names);
    WriteLines(pair.plain, lines.plain);
    WriteLines(pair.colour, lines.colour);
    // Reached only when both files have been written in full; an error in either leaves the pair
    // unpublished.
    PublishBulletinPair(pair);
  } catch (files::FatalError& error) {
    // The error is caught by reference, so what is added here travels on with the bare throw.
    NameTheBulletin(error, pair);
    throw;
  }
}

}  // namespace candela
