// A night's work for one day: the greetings, the bulletins and the listing.
// The message base is its record: what a night posted already is found
// there and not posted again, so that a second run, a run after one that
// stopped half-way, and a run from another PVKPATH post only what is missing.
#pragma once

#include <string>
#include <vector>

#include "birthdays/scan.h"
#include "birthdays/upcoming.h"
#include "messages/open_area.h"
#include "run/candela.h"
#include "run/options.h"

namespace candela {

// The nights a run makes, oldest first: the run's day (read once, at
// start-up), and with --catch-up=N (catchUpDays) the N - 1 days before it too,
// none before 1 January 1980: the host's dates begin there.
std::vector<Today> NightsOf(const platform::CalendarDay& runDay, int catchUpDays);

// What the message base holds already of a night's messages.
struct NightPlan {
  // For each user to greet, in the scan's order: the number of the greeting
  // found posted before, or 0 when it is to be posted.
  std::vector<int> greetingBefore;
  bool listingDue = false;
  int listingBefore = 0;  // the listing found posted before, or 0
  int due = 0;            // the messages the night posts
  int found = 0;          // of them, found posted before
};

// The greetings the night posts now: those not found posted before.
long GreetingsToPost(const NightPlan& plan);
// Whether the night posts its listing now: it is due and not found posted before.
bool ListingToPost(const NightPlan& plan);

// Finds what is posted already of the night of settings.today: the users of
// names in the greeting area, the listing in the listing area (each area
// read back once for all nights when it first has something due). With
// again, nothing counts as posted.
NightPlan PlanNight(const RunSettings& settings, OpenAreas& areas,
                    const std::vector<std::string>& names, const std::vector<Today>& nights,
                    bool again);

// The message keys of the night's greeting to name and of its listing.
std::string GreetingKey(const RunSettings& settings, const std::string& name);
std::string ListingKey(const RunSettings& settings);

// What the nights of a run did, kind by kind: the numbers of the messages
// posted now and of those found posted before.
struct NightsDone {
  std::vector<int> greetings, greetingsBefore;
  std::vector<int> listings, listingsBefore;
  bool bulletins = false;  // a bulletin pair was written
};

// What a run did, as one plain line for the sysop once a terminal run has
// given the screen back: "greetings #13 to #15 posted; listing #4 posted;
// bulletins written".
std::string SummaryLine(const NightsDone& done);

// The run's nights, each as --date makes it: the scan, the checks before
// the first write, the greetings, the bulletins, the listing. With
// --catch-up a night found wholly done is passed over with one line. output
// holds the last night's scan; upcoming, when given, is noted with it and
// its bulletins written beside the last night's.
NightsDone MakeNights(const RunSettings& settings, OpenAreas& areas, const Options& options,
                      ScanOutput& output, UpcomingScan* upcoming);

}  // namespace candela
