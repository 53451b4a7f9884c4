// The coming-birthdays bulletins: the users of the coming days, day by day.
#pragma once

#include <string>
#include <vector>

#include "birthdays/upcoming.h"
#include "run/bulletin_pair.h"
#include "run/candela.h"

namespace candela {

struct BulletinLines {
  std::vector<std::string> plain, colour;
};

// What the bulletins hold between their banner and their closing rule: each
// coming day that has anyone, its date in words in column 3 and its names
// from column 9 (date order, then file order), or the line for nobody.
BulletinLines ComingBulletinBody(const UpcomingScan& scan);

// The two bulletins' lines: the banner with its heading and the line for the
// days ahead, the body, the closing rule.
BulletinLines ComingBulletinLines(const RunSettings& settings, const UpcomingScan& scan);

// The pair's names beside the daily pair. A base name that is the daily
// pair's, in any letter case, is fatal: the coming pair would replace it.
BulletinNames ComingBulletinNames(const RunSettings& settings, const std::string& baseName);

// Writes the pair beside the daily one in bulletinDir, under baseName, and
// replaces it whole or not at all.
void WriteComingBulletins(const RunSettings& settings, const UpcomingScan& scan,
                          const std::string& baseName);

}  // namespace candela
