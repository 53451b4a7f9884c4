// What the configuration check says of the nights a run would make: for
// each, what the message base holds of it already and what a run would post,
// decided as a run decides it, with nothing written.
#pragma once

#include <string>
#include <vector>

#include "run/candela.h"
#include "run/options.h"

namespace candela {

// One line a night, oldest first, today's beginning "Today":
// "Today 25/12/26: greetings #13 to #15 and listing #4 posted; a run posts
// nothing new". Throws the files::FatalError a run would meet.
std::vector<std::string> NightLines(const RunSettings& settings, const Options& options);

// How many greetings the run would post, all nights together, as found
// while the lines were made.
struct NightsToPost {
  long greetings = 0;
  long listings = 0;
};
NightsToPost CountToPost(const RunSettings& settings, const Options& options);

}  // namespace candela
