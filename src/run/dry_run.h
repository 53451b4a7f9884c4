// The dry run's stand-ins for the steps of a run that write, and its own lines.
#pragma once

#include "run/candela.h"
#include "run/output.h"

namespace candela {

// "Dry run: nothing is written", before everything else.
void AnnounceDryRun();
// Instead of the bulletins: the directory they would go to must be there, as
// the run would find when it made them.
void DryRunBulletins(const RunSettings& settings);
// Instead of posting the listing: its number and status line.
void DryRunListing(RunSettings& settings, RunOutput& output);
// "Birthdays today:" and the birthday table, as the listing would carry it.
void ShowBirthdayTable(const RunOutput& output);

}  // namespace candela
