#include "messages/texts.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/time.h"
#include "text/centre.h"
#include "text/mixed.h"
#include "text/trim.h"

namespace candela {

namespace {

constexpr int kLineWidth = 78;

// TODAYS BIRTHDAY over HONOURS LISTING in box-drawing block letters.
const char* const kBanner[] = {
    "\xC4\xD2\xC4 \xD6\xC4\xB7 \xD2\xC4\xB7 \xD6\xC4\xB7 \xB7 \xB7 \xD6\xC4\xB7     \xD6\xC4\xB7 "
    " \xD2 \xD6\xC4\xB7 \xC4\xD2\xC4 \xD2 \xD2 \xD2\xC4\xB7 \xD6\xC4\xB7 \xB7 \xB7",
    " \xBA  \xBA \xBA \xBA \xBA \xC7\xC4\xB6 \xD3\xC4\xB6 \xD3\xC4\xB7     \xC7\xC4\xD0\xB7 \xBA "
    "\xC7\xD2\xBD  \xBA  \xC7\xC4\xB6 \xBA \xBA \xC7\xC4\xB6 \xD3\xC4\xB6",
    " \xD0  \xD3\xC4\xBD \xD0\xC4\xBD \xD0 \xD0 \xC4\xC4\xBD \xD3\xC4\xBD     \xD3\xC4\xC4\xBD "
    "\xD0 \xD0\xD3\xC4  \xD0  \xD0 \xD0 \xD0\xC4\xBD \xD0 \xD0 \xC4\xC4\xBD",
    " \xD2 \xD2 \xD6\xC4\xB7 \xD6\xC4\xB7 \xD6\xC4\xB7 \xD2 \xD2 \xD6\xC4\xB7 \xD6\xC4\xB7     "
    "\xB7   \xD2 \xD6\xC4\xB7 \xC4\xD2\xC4 \xD2 \xD6\xC4\xB7 \xD6\xC4\xC4\xB7",
    " \xC7\xC4\xB6 \xBA \xBA \xBA \xBA \xBA \xBA \xBA \xBA \xC7\xD2\xBD \xD3\xC4\xB7     \xBA   "
    "\xBA \xD3\xC4\xB7  \xBA  \xBA \xBA \xBA \xBA \xC4\xB7",
    " \xD0 \xD0 \xD3\xC4\xBD \xD0 \xD0 \xD3\xC4\xBD \xD3\xC4\xBD \xD0\xD3\xC4 \xD3\xC4\xBD     "
    "\xD3\xC4\xBD \xD0 \xD3\xC4\xBD  \xD0  \xD0 \xD0 \xD0 \xD3\xC4\xC4\xBD",
};

void Line(std::string& text, const std::string& line) {
  text += line;
  text += "\r\n";
}

void Centred(std::string& text, const std::string& line) {
  Line(text, CentreText(line, kLineWidth));
}

// A blank and 76 double horizontal lines.
std::string Separator() {
  return " " + std::string(76, '\xCD');
}

// The year is read again, so a run that passes midnight at New Year signs with the new one.
std::string SignOff(const std::string& versionText) {
  char year[16];
  std::snprintf(year, sizeof year, "%04d", platform::Now().year);
  return CentreText("Posted by CANDELA v" + versionText + " " + year, kLineWidth);
}

}  // namespace

namespace {

// All of a greeting but its opening line.
std::string GreetingBody(const std::string& todayLong, const std::string& boardName,
                         const std::string& versionText) {
  std::string text;
  Line(text, Separator());
  Line(text, "");
  Centred(text, "I've " + ProperCase("Just Noticed That You are Having A Birthday Today"));
  Line(text, "");
  Centred(text, todayLong);
  Line(text, "");
  Centred(text, ProperCase("and I would like to wish you a"));
  Line(text, "");
  Centred(text, "B I G    H A P P Y    B I R T H D A Y");
  Line(text, "");
  // The board name comes from the node list, which arrives from the network.
  Centred(text, ProperCase("from all of us at ") + " " +
                    platform::ControlsAsQuestionMarks(Trim(boardName)));
  Line(text, "");
  Line(text, Separator());
  Line(text, SignOff(versionText));
  return text;
}

// The last greeting's body: a run's greetings differ only in their opening
// lines, so the body is made again only when what it prints changes.
struct LastBody {
  std::string todayLong, boardName, versionText;
  int year = 0;
  std::string text;
};

}  // namespace

std::string GreetingText(const std::string& openingLine, const std::string& todayLong,
                         const std::string& boardName, const std::string& versionText) {
  static LastBody last;
  const int year = platform::Now().year;
  if (last.text.empty() || last.year != year || last.todayLong != todayLong ||
      last.boardName != boardName || last.versionText != versionText) {
    last.text = GreetingBody(todayLong, boardName, versionText);
    last.todayLong = todayLong;
    last.boardName = boardName;
    last.versionText = versionText;
    last.year = year;
  }
  std::string text;
  text.reserve(openingLine.size() + 2 + last.text.size());
  Line(text, openingLine);
  text += last.text;
  return text;
}

std::string ListingText(const std::string& openingLine, const std::vector<std::string>& tableLines,
                        const std::string& versionText) {
  std::string text;
  Line(text, openingLine);
  Line(text, Separator());
  for (const char* row : kBanner) Centred(text, row);
  Line(text, Separator());
  Line(text, "  Name" + std::string(29, ' ') + "City" + std::string(29, ' ') + "Yr  A  M");
  Line(text, Separator());
  for (const std::string& row : tableLines) Line(text, row);
  Line(text, Separator());
  Line(text, SignOff(versionText));
  return text;
}

}  // namespace candela
