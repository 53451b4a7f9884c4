#include "run/night.h"

#include "messages/posting.h"
#include "messages/texts.h"
#include "platform/signals.h"
#include "platform/time.h"
#include "run/post_status.h"
#include "text/trim.h"

namespace candela {

namespace {

// Posts the messages, as many at once as go (one at a time where the screen
// pauses after each), and shows each one's status line.
void PostAndShow(RunSettings& settings, OpenAreas& areas,
                 const std::vector<MessageToPost>& messages) {
  const bool alone = platform::PausesWait();
  for (std::size_t at = 0; at < messages.size();) {
    const std::vector<Posted> posted =
        PostMessages(areas, std::span<const MessageToPost>(messages).subspan(at), alone);
    at += posted.size();
    std::vector<PostStatus> statuses;
    for (const Posted& each : posted) statuses.push_back(PostStatus{each.number, each.recipient});
    ShowPostStatuses(statuses);
    settings.messageNumber = posted.back().number;
    platform::CheckSignal();
  }
}

}  // namespace

void PostGreetings(RunSettings& settings, OpenAreas& areas, const std::vector<std::string>& names) {
  if (names.empty()) return;
  const Today& today = settings.today;
  MessageToPost greeting;
  greeting.kind = MessageKind::kGreeting;
  greeting.area = settings.greetingAreaDir;
  greeting.sender = Trim(settings.sysopName);
  greeting.subject = "Happy Birthday";
  greeting.dateText = today.messageDate;
  greeting.weekdayCode = today.weekdayCode;
  // The greetings differ only in their recipients and opening lines.
  greeting.body =
      GreetingBody(today.todayLong, settings.boardName, settings.versionText, today.date.year);
  std::vector<MessageToPost> messages(names.size(), greeting);
  for (std::size_t i = 0; i < names.size(); ++i) messages[i].recipient = names[i];
  PostAndShow(settings, areas, messages);
}

void PostListing(RunSettings& settings, OpenAreas& areas,
                 const std::vector<std::string>& tableLines) {
  const Today& today = settings.today;
  MessageToPost listing;
  listing.kind = MessageKind::kListing;
  listing.area = settings.listingAreaDir;
  listing.recipient = Trim(settings.sysopName);
  listing.sender = "CANDELA v" + settings.versionText;
  listing.subject = "Todays Birthday Listings";
  listing.dateText = today.messageDate;
  listing.weekdayCode = today.weekdayCode;
  listing.body = ListingBody(tableLines, settings.versionText, today.date.year);
  PostAndShow(settings, areas, {listing});
}

}  // namespace candela
