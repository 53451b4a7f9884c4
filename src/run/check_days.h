// What the configuration check says of the nights a run would make: for
// each, what the message base holds of it already and what a run would post,
// decided as a run decides it, with nothing written.
#pragma once

#include <string>
#include <vector>

#include "run/candela.h"
#include "run/night.h"
#include "run/options.h"

namespace candela {

// A night as a run would find it.
struct NightOutlook {
  RunSettings night;
  std::vector<std::string> names;  // the users to greet
  NightPlan plan;
};

// The run's nights, oldest first, each scanned and looked up in the message
// base as a run would (a user file scan a night). Throws the
// files::FatalError a run would meet.
std::vector<NightOutlook> NightOutlooks(const RunSettings& settings, const Options& options);

// One line a night, oldest first, today's beginning "Today":
// "Today 25/12/26: greetings #13 to #15 and listing #4 posted; a run posts
// nothing new". Throws the files::FatalError a run would meet.
std::vector<std::string> NightLines(const RunSettings& settings,
                                    const std::vector<NightOutlook>& outlooks);

// How many greetings and how many listings the run would post, all nights
// together, from the outlooks that the lines are made of.
struct NightsToPost {
  long greetings = 0;
  long listings = 0;
};
NightsToPost CountToPost(const std::vector<NightOutlook>& outlooks);

}  // namespace candela
