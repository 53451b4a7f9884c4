// The places a run writes, tested as the run will meet them, without
// writing anything: by the configuration check, and by a run before its
// first post, so that a fault that would stop it half-way stops it first.
#pragma once

#include <string>

#include "messages/open_area.h"
#include "run/bulletin_pair.h"
#include "run/candela.h"

namespace candela {

// A message area that posts will go to: what a post needs of it, and room
// for the numbers of so many posts, counted on in areas (read only) as a run
// numbers them. Returns what was found, as the check says it; throws the
// files::FatalError a post would meet.
std::string CheckArea(OpenAreas& areas, const std::string& area, long posts,
                      const std::string& kind);

// A bulletin pair: each is made under a temporary name beside it, then
// renamed over what stands there.
std::string CheckBulletins(const BulletinNames& pair);

// The scratch files in the program's directory.
std::string CheckScratchFiles(const RunSettings& settings);

}  // namespace candela
