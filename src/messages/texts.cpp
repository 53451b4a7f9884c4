/*
 * Builds the two message bodies as strings in memory, with no file access and no state kept
 * between calls. Both bodies grow line by line through the same small helpers, which add the line
 * ends and the centring, and both close with a separator and a sign-off. Text that comes from
 * outside the program goes through the control character filter before it is appended.
 */
#include "messages/texts.h"

#include <cstdio>
#include <utility>

#include "platform/cp437.h"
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
  // The line end is added here, so callers pass text without one; an empty string gives a blank
  // line.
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

std::string SignOff(const std::string& versionText, int year) {
  // Sixteen bytes hold any 32-bit int with its sign and final zero; a year below 1000 is padded,
  // so 987 prints as 0987.
  char written[16];
  std::snprintf(written, sizeof written, "%04d", year);
  return CentreText("Posted by CANDELA v" + versionText + " " + written, kLineWidth);
}

}  // namespace

std::string GreetingBody(const std::string& todayLong, const std::string& boardName,
                         const std::string& versionText, int year) {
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
  Line(text, SignOff(versionText, year));
  return text;
}

std::string ListingBody(const std::vector<std::string>& tableLines, const std::string& versionText,
                        int year) {
  // The table is most of the text: room for all of it at once.
  std::size_t tableBytes = 0;
  // Two more bytes a row for its CR LF.
  for (const std::string& row : tableLines) tableBytes += row.size() + 2;
  std::string text;
  text.reserve(tableBytes + 2048);
  Line(text, Separator());
  for (const char* row : kBanner) Centred(text, row);
  Line(text, Separator());
  // City starts after 2 + 4 + 29 = 35 columns and Yr after 35 + 4 + 29 = 68; the table's rows must
  // be laid out to match.
  Line(text, "  Name" + std::string(29, ' ') + "City" + std::string(29, ' ') + "Yr  A  M");
  Line(text, Separator());
  // Names and cities come from the user file.
  // The rows go through the filter together, end to end: it keeps their lengths.
  std::string rows;
  rows.reserve(tableBytes);
  for (const std::string& row : tableLines) rows += row;
  // The CR LF pairs are added only after this, as the filter would take them for control
  // characters.
  rows = platform::ControlsAsQuestionMarks(std::move(rows));
  std::size_t at = 0;
  for (const std::string& row : tableLines) {
    // The original row sizes mark the cuts in the filtered text: with rows of 70 and 72 bytes, the
    // second is taken from byte 70. A filter that changed lengths would shift every later row.
    text.append(rows.data() + at, row.size());
    text.append("\r\n", 2);
    at += row.size();
  }
  Line(text, Separator());
  Line(text, SignOff(versionText, year));
  return text;
}

}  // namespace candela
