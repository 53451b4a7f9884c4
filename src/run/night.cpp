/*
 * Makes the nights of a run one after another. For each day MakeNight scans the users, has
 * PlanNight look up which messages the areas hold already, tests the places to be written, and
 * only then posts the greetings, writes the bulletins and posts the listing. A message is
 * recognized by its key, so the keys and the messages must be built from the same fields. The
 * nights share the open areas and one NightsDone, to which each adds the numbers it posted or
 * found.
 */
#include "run/night.h"

#include <span>

#include "files/errors.h"
#include "messages/base.h"
#include "messages/posting.h"
#include "messages/texts.h"
#include "platform/calendar.h"
#include "platform/signals.h"
#include "platform/time.h"
#include "run/bulletins.h"
#include "run/places.h"
#include "run/post_status.h"
#include "run/upcoming_bulletin.h"
#include "text/number_list.h"
#include "text/trim.h"

namespace candela {

namespace {

const char* const kGreetingSubject = "Happy Birthday";
const char* const kListingSubject = "Todays Birthday Listings";

// Used by both Listing and ListingKey, so that a listing is looked for under the sender it was
// posted with; the version is part of that.
std::string ListingSender(const RunSettings& settings) {
  return "CANDELA v" + settings.versionText;
}

// The recipient is left unset here: PostMessages gets the names beside this common message.
// Sender, subject and date must stay those of GreetingKey.
MessageToPost Greeting(const RunSettings& settings, std::string body) {
  MessageToPost greeting;
  greeting.kind = MessageKind::kGreeting;
  greeting.area = settings.greetingAreaDir;
  greeting.sender = Trim(settings.sysopName);
  greeting.subject = kGreetingSubject;
  greeting.dateText = settings.today.messageDate;
  greeting.weekdayCode = settings.today.weekdayCode;
  greeting.body = MessageBody(std::move(body));
  return greeting;
}

MessageToPost Listing(const RunSettings& settings, const std::vector<std::string>& tableLines) {
  MessageToPost listing;
  listing.kind = MessageKind::kListing;
  listing.area = settings.listingAreaDir;
  listing.recipient = Trim(settings.sysopName);
  listing.sender = ListingSender(settings);
  listing.subject = kListingSubject;
  listing.dateText = settings.today.messageDate;
  listing.weekdayCode = settings.today.weekdayCode;
  listing.body =
      MessageBody(ListingBody(tableLines, settings.versionText, settings.today.date.year));
  return listing;
}

// Posts the messages, as many at once as go (one at a time where the screen
// pauses after each), and shows each one's status line.
void PostAndShow(OpenAreas& areas, const MessagesTo& messages, std::vector<int>& done) {
  const bool alone = platform::PausesWait();
  std::vector<int> numbers;
  // The loop moves on by the count of numbers that PostMessages hands back, so each call must give
  // at least one, and this round's alone. With five recipients and a first round of three, the
  // second round starts at the fourth.
  for (std::size_t at = 0; at < messages.recipients.size();) {
    const std::span<const std::string> rest = messages.recipients.subspan(at);
    PostMessages(areas, MessagesTo{messages.common, rest}, alone, numbers);
    at += numbers.size();
    // Noted before the signal check, so that done already holds what was posted when CheckSignal
    // is called.
    done.insert(done.end(), numbers.begin(), numbers.end());
    ShowPostStatuses(numbers, rest.first(numbers.size()), false);
    platform::CheckSignal();
  }
}

void ShowBefore(std::span<const int> numbers, std::span<const std::string> recipients,
                std::vector<int>& done) {
  ShowPostStatuses(numbers, recipients, true);
  done.insert(done.end(), numbers.begin(), numbers.end());
  platform::CheckSignal();
}

// The greetings of the night, in the scan's order: those posted before are
// shown so, the others posted.
void PostGreetings(const RunSettings& settings, OpenAreas& areas,
                   const std::vector<std::string>& names, const NightPlan& plan, NightsDone& done) {
  // The greetings differ only in their recipients and opening lines.
  const MessageToPost greeting =
      Greeting(settings, GreetingBody(settings.today.todayLong, settings.boardName,
                                      settings.versionText, settings.today.date.year));
  const std::span<const std::string> all(names);
  const std::span<const int> before(plan.greetingBefore);
  // Takes the names in runs of the same kind, which keeps the scan's order and still lets
  // neighbours be posted together. With before = 0, 0, 13, 0 the first two are posted, the third
  // is shown as posted before, and the fourth is posted by itself. before has one entry for each
  // name, as PlanNight sizes it.
  for (std::size_t at = 0; at < names.size();) {
    const bool postedBefore = before[at] != 0;
    std::size_t end = at;
    while (end < names.size() && (before[end] != 0) == postedBefore) ++end;
    if (postedBefore) {
      ShowBefore(before.subspan(at, end - at), all.subspan(at, end - at), done.greetingsBefore);
    } else {
      PostAndShow(areas, MessagesTo{&greeting, all.subspan(at, end - at)}, done.greetings);
    }
    at = end;
  }
}

// Before the first write: every place the night writes, tested as the check
// tests it, so that a fault that would stop it later stops it now.
void CheckBeforeWriting(const RunSettings& settings, const NightPlan& plan, const Options& options,
                        bool coming) {
  // A set of areas of its own, apart from the one the night posts through. An area with nothing to
  // post is not tested.
  OpenAreas counted(true);
  const long greetings = GreetingsToPost(plan);
  if (greetings > 0) CheckArea(counted, settings.greetingAreaDir, greetings, "greeting");
  if (ListingToPost(plan)) CheckArea(counted, settings.listingAreaDir, 1, "listing");
  if (!settings.bulletinDir.empty()) {
    CheckBulletins(BulletinPairNames(settings, settings.bulletinName));
    if (coming) CheckBulletins(ComingBulletinNames(settings, options.upcomingName));
  }
}

// One night. Catching up, a night found made already, and one with nothing
// to post that is not the last, is passed over with its status line.
void MakeNight(const RunSettings& settings, OpenAreas& areas, const Options& options,
               const std::vector<Today>& nights, bool last, ScanOutput& output,
               UpcomingScan* upcoming, NightsDone& done) {
  // The caller's output serves all nights, so it is emptied first; otherwise a night would start
  // with the lines of the one before. dryRun and upcoming are set after that, and before the scan
  // that is given them.
  output = ScanOutput{};
  output.dryRun = options.dryRun;
  output.upcoming = upcoming;
  ScanBirthdays(ScanPlaces{settings.hostDir, settings.programDir, &settings.leftOut},
                settings.today, settings.greetingFilter, output);
  platform::CheckSignal();
  // A named vector, because names below is a reference and needs something that lives as long as
  // the function.
  const std::vector<std::string> noNames;
  // With no greeting area there is nowhere to post: the bulletins still name the users.
  const std::vector<std::string>& names =
      settings.greetingAreaDir.empty() ? noNames : output.reportLines;
  const NightPlan plan = PlanNight(settings, areas, names, nights, options.again);
  // Three greetings and a listing make due 4: with found 4 the night is passed over, with found 3
  // it goes on and posts the one that is missing. With again, found stays 0, so no night counts as
  // made.
  if (options.catchUpDays > 0) {
    const std::string& day = settings.today.todayShort;
    // A night already made is passed over; so is one that has nothing to
    // post, unless it is the last, whose bulletins are the board's.
    if (plan.due > 0 && plan.found == plan.due) {
      ShowStatusLine(day + ": posted before");
      for (int number : plan.greetingBefore) done.greetingsBefore.push_back(number);
      if (plan.listingBefore != 0) done.listingsBefore.push_back(plan.listingBefore);
      return;
    }
    if (plan.due == 0 && !last) {
      ShowStatusLine(day + ": nothing to post");
      return;
    }
    ShowStatusLine(day);
  }
  CheckBeforeWriting(settings, plan, options, upcoming != nullptr);
  PostGreetings(settings, areas, names, plan, done);
  // reportLines and not names, which is empty when there is no greeting area. dryRun holds back
  // the bulletins here, while the posting calls around them are made in a dry run too, with the
  // areas the caller gave.
  if (!settings.bulletinDir.empty() && !options.dryRun) {
    WriteBulletins(settings, output.reportLines);
    if (upcoming != nullptr) WriteComingBulletins(settings, *upcoming, options.upcomingName);
    done.bulletins = true;
  }
  platform::CheckSignal();
  // The listing comes last: a night that stopped at its bulletins still lacks a listing that is
  // due, so a later catch-up does not pass it over.
  if (plan.listingDue) {
    if (plan.listingBefore != 0) {
      const std::string sysop = Trim(settings.sysopName);
      ShowBefore({&plan.listingBefore, 1}, {&sysop, 1}, done.listingsBefore);
    } else {
      // The recipients span points into listing itself, which therefore has to outlive the call.
      const MessageToPost listing = Listing(settings, output.tableLines);
      PostAndShow(areas, MessagesTo{&listing, {&listing.recipient, 1}}, done.listings);
    }
  }
}

}  // namespace

// Counts back from the oldest day to 0, the run's day, which is kept whatever its date, so the
// result is never empty. A catchUpDays of 0 gives that day alone; 5 on 2 January 1980 gives 1 and
// 2 January, the three days before them being dropped.
std::vector<Today> NightsOf(const platform::CalendarDay& runDay, int catchUpDays) {
  const long first = platform::DayNumber(platform::CalendarDay{1980, 1, 1});
  std::vector<Today> nights;
  for (int back = std::max(catchUpDays, 1) - 1; back >= 0; --back) {
    const platform::CalendarDay night = platform::AddDays(runDay, -back);
    if (back == 0 || platform::DayNumber(night) >= first) nights.push_back(TodayOf(night));
  }
  return nights;
}

long GreetingsToPost(const NightPlan& plan) {
  long greetings = 0;
  for (int before : plan.greetingBefore) greetings += before == 0 ? 1 : 0;
  return greetings;
}

bool ListingToPost(const NightPlan& plan) {
  return plan.listingDue && plan.listingBefore == 0;
}

// The same sender, recipient, subject and date as the greeting is posted with. If one side changed
// alone, PlanNight would no longer find earlier greetings and they would be posted again.
std::string GreetingKey(const RunSettings& settings, const std::string& name) {
  return HeaderKey(Trim(settings.sysopName), name, kGreetingSubject, settings.today.messageDate);
}

std::string ListingKey(const RunSettings& settings) {
  return HeaderKey(ListingSender(settings), Trim(settings.sysopName), kListingSubject,
                   settings.today.messageDate);
}

NightPlan PlanNight(const RunSettings& settings, OpenAreas& areas,
                    const std::vector<std::string>& names, const std::vector<Today>& nights,
                    bool again) {
  NightPlan plan;
  plan.greetingBefore.assign(names.size(), 0);
  plan.listingDue = !settings.listingAreaDir.empty();
  plan.due = static_cast<int>(names.size()) + (plan.listingDue ? 1 : 0);
  // due is already counted here, while found and the numbers stay 0: everything due is to be
  // posted, and no area is opened for the search.
  if (again) return plan;
  if (!names.empty()) {
    OpenArea& area = AreaOf(areas, settings.greetingAreaDir);
    ReadBackDays(area, nights);
    for (std::size_t i = 0; i < names.size(); ++i)
      plan.greetingBefore[i] = TakePostedBefore(area, GreetingKey(settings, names[i]));
  }
  if (plan.listingDue) {
    OpenArea& area = AreaOf(areas, settings.listingAreaDir);
    ReadBackDays(area, nights);
    plan.listingBefore = TakePostedBefore(area, ListingKey(settings));
  }
  // Counted from the numbers, where 0 means not found: greetings 13 and 0 with listing 4 give
  // found 2 of due 3.
  for (int before : plan.greetingBefore) plan.found += before != 0 ? 1 : 0;
  plan.found += plan.listingBefore != 0 ? 1 : 0;
  return plan;
}

std::string SummaryLine(const NightsDone& done) {
  std::vector<std::string> parts;
  if (!done.greetings.empty())
    parts.push_back(NumbersText("greeting", "greetings", done.greetings) + " posted");
  if (!done.greetingsBefore.empty())
    parts.push_back(NumbersText("greeting", "greetings", done.greetingsBefore) + " posted before");
  if (!done.listings.empty())
    parts.push_back(NumbersText("listing", "listings", done.listings) + " posted");
  if (!done.listingsBefore.empty())
    parts.push_back(NumbersText("listing", "listings", done.listingsBefore) + " posted before");
  // Said only when all four lists are empty; messages found posted before are enough to leave it
  // out.
  if (parts.empty()) parts.push_back("nothing posted");
  parts.push_back(done.bulletins ? "bulletins written" : "no bulletin written");
  std::string line;
  for (const std::string& part : parts) line += (line.empty() ? "" : "; ") + part;
  return line;
}

NightsDone MakeNights(const RunSettings& settings, OpenAreas& areas, const Options& options,
                      ScanOutput& output, UpcomingScan* upcoming) {
  const std::vector<Today> nights = NightsOf(settings.today.date, options.catchUpDays);
  NightsDone done;
  for (std::size_t i = 0; i < nights.size(); ++i) {
    const bool last = i + 1 == nights.size();
    // A copy, so that only the day differs between nights and the caller's settings keep the run's
    // own day.
    RunSettings night = settings;
    night.today = nights[i];
    // Every night gets the whole list of nights, since an area is read back for all of them at
    // once. upcoming goes to the last night alone; the others get null and write no coming
    // bulletin.
    MakeNight(night, areas, options, nights, last, output, last ? upcoming : nullptr, done);
  }
  return done;
}

}  // namespace candela
