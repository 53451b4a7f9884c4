// Where a run's results go. The nightly run writes to the board: the scratch
// files candela.rpt and msg2sys.lst in programDir, the posts, the bulletins.
// A dry run writes nothing: the scratch files' lines are kept here, each post
// only takes the number it would get, and the bulletins are not made.
#pragma once

#include <string>
#include <vector>

#include "messages/counted_posts.h"

namespace candela {

struct RunOutput {
  bool dryRun = false;
  std::vector<std::string> reportLines;  // candela.rpt: the greeted users' names
  std::vector<std::string> tableLines;   // msg2sys.lst: the birthday table
  CountedPosts posts;
};

}  // namespace candela
