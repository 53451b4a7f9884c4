// Posts that are only numbered, never written: what a dry run and the
// configuration check make of the message base. An area's last header number
// is read once, without a lock, and every post counts on from it; a listing
// area that is the greeting area's directory shares its numbers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "messages/post.h"

namespace candela {

struct CountedPosts {
  // The last number given in each area, by the control file's host path.
  std::map<std::string, int> lastNumbers;
};

// The number the next post to area would get, found as AddMessageHeader
// finds it and with its errors (no control file, no record in it, no GTMSGS,
// a number past 32767), without counting the post.
int NextPostNumber(CountedPosts& posts, const std::string& area);
// The same, and the post counted.
int CountPost(CountedPosts& posts, const std::string& area);

// When programDir's journal holds a post that a run would take out again
// (in one of areas, the message areas the configuration names), its area's
// numbers count on from where they will be once it is out.
void CountAsRepaired(CountedPosts& posts, const std::string& programDir,
                     const std::vector<std::string>& areas);

// A post of a dry run: messageNumber takes the number it would get and its
// status line is shown, as PostMessage does; nothing is written.
void CountMessage(CountedPosts& posts, float& messageNumber, const MessageToPost& message);

}  // namespace candela
