// What a night posts after the scan: a greeting to every greeted user, then
// (after the bulletins) the sysop's listing, each shown on the status line.
#pragma once

#include <string>
#include <vector>

#include "messages/open_area.h"
#include "run/candela.h"

namespace candela {

// Posts a greeting to each of names in the greeting area, in their order.
void PostGreetings(RunSettings& settings, OpenAreas& areas, const std::vector<std::string>& names);

// Posts the listing of the birthday table's lines to the sysop.
void PostListing(RunSettings& settings, OpenAreas& areas,
                 const std::vector<std::string>& tableLines);

}  // namespace candela
