// The dry run's own lines: that nothing is written, and the birthdays that a
// run's listing and coming bulletin would carry.
#pragma once

#include "birthdays/scan.h"
#include "run/candela.h"

namespace candela {

// "Dry run: nothing is written", before everything else.
void AnnounceDryRun();
// "Birthdays today:" and the birthday table, as the listing would carry it.
void ShowBirthdayTable(const ScanOutput& output);
// "Birthdays in the next N days:" and what the coming bulletin would hold
// between its banner and its closing rule.
void ShowComingBirthdays(const UpcomingScan& upcoming);

}  // namespace candela
