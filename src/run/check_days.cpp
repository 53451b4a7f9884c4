/*
 * Works out what the message base holds of each night of a run and what the run would still post,
 * and puts that into words. NightOutlooks scans the users and plans every night; NightLines and
 * CountToPost work from those finished plans, so the totals and the lines agree. Message numbers
 * are taken as they stand once a stopped run's post counts as repaired.
 */
#include "run/check_days.h"

#include "birthdays/scan.h"
#include "messages/open_area.h"
#include "messages/repair.h"
#include "run/config.h"
#include "run/night.h"
#include "text/number_list.h"

namespace candela {

namespace {

// "greetings #13 to #15 and listing #4", or "" for nothing.
std::string Messages(const std::vector<int>& greetings, int listing) {
  std::string text;
  if (!greetings.empty()) text = NumbersText("greeting", "greetings", greetings);
  // A listing number of 0 means there is none to name.
  if (listing != 0) {
    // "greetings #42 and #44, and listing #8"
    if (!text.empty()) text += text.find(" and ") == std::string::npos ? " and " : ", and ";
    text += NumbersText("listing", "listings", {listing});
  }
  return text;
}

}  // namespace

std::vector<NightOutlook> NightOutlooks(const RunSettings& settings, const Options& options) {
  OpenAreas areas(true);
  SeeStoppedPostAsRepaired(areas, settings.programDir, ConfiguredAreas(settings));
  const std::vector<Today> nights = NightsOf(settings.today.date, options.catchUpDays);
  std::vector<NightOutlook> outlooks;
  for (const Today& day : nights) {
    // Each outlook has its own copy of the settings, so setting its day leaves the caller's
    // unchanged.
    NightOutlook outlook{settings, {}, {}};
    outlook.night.today = day;
    ScanOutput output;
    output.dryRun = true;
    ScanBirthdays(ScanPlaces{settings.hostDir, settings.programDir, &settings.leftOut}, day,
                  settings.greetingFilter, output);
    // Without a greeting area the names stay empty, and PlanNight is given nobody to greet.
    if (!settings.greetingAreaDir.empty()) outlook.names = output.reportLines;
    outlook.plan = PlanNight(outlook.night, areas, outlook.names, nights, options.again);
    outlooks.push_back(std::move(outlook));
  }
  return outlooks;
}

std::vector<std::string> NightLines(const RunSettings& settings,
                                    const std::vector<NightOutlook>& outlooks) {
  // The numbers the new posts would get, night by night.
  OpenAreas counted(true);
  SeeStoppedPostAsRepaired(counted, settings.programDir, ConfiguredAreas(settings));
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < outlooks.size(); ++i) {
    const NightOutlook& outlook = outlooks[i];
    std::vector<int> before, after;
    for (int number : outlook.plan.greetingBefore) {
      if (number != 0) before.push_back(number);
    }
    // Each number is counted before the next is asked for. If 13 is next and two greetings are
    // left, they get 13 and 14; a listing in the same area then gets 15, and the next night goes
    // on from there.
    for (long left = GreetingsToPost(outlook.plan); left > 0; --left) {
      OpenArea& area = AreaOf(counted, settings.greetingAreaDir);
      after.push_back(NextNumber(area));
      Counted(area, after.back());
    }
    int listingAfter = 0;
    if (ListingToPost(outlook.plan)) {
      OpenArea& area = AreaOf(counted, settings.listingAreaDir);
      listingAfter = NextNumber(area);
      Counted(area, listingAfter);
    }
    // RunCheck splits the line at its first ": ", so none may come before the date's own.
    std::string line =
        (i + 1 == outlooks.size() ? "Today " : "") + outlook.night.today.todayShort + ": ";
    const std::string found = Messages(before, outlook.plan.listingBefore);
    const std::string posts = Messages(after, listingAfter);
    if (outlook.plan.due == 0) {
      line += "nothing to post";
    } else {
      line += (found.empty() ? "nothing posted yet" : found + " posted") + "; a run posts " +
              (posts.empty() ? "nothing new" : posts);
    }
    lines.push_back(line);
  }
  return lines;
}

NightsToPost CountToPost(const std::vector<NightOutlook>& outlooks) {
  NightsToPost count;
  for (const NightOutlook& outlook : outlooks) {
    count.greetings += GreetingsToPost(outlook.plan);
    // A night adds at most one listing, however many greetings it has.
    if (ListingToPost(outlook.plan)) ++count.listings;
  }
  return count;
}

}  // namespace candela
