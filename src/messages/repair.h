// Putting back a post that a stopped run left half-made, as its undo record
// describes it. Only an area that the configuration names is touched, and
// only when its files still hold what the post wrote: the record is checked
// against them before a byte is changed.
#pragma once

#include <string>
#include <vector>

#include "messages/open_area.h"
#include "messages/undo_record.h"

namespace candela {

enum class RepairKind {
  kNotBegun,       // nothing was written: only a text file it made, still empty, goes
  kTakeOut,        // the post's headers end the control file: it is taken out
  kChangedSince,   // another post came after it: left as it is
  kNotConfigured,  // its area is none that the configuration names: left alone
  kDoesNotFit,     // its lengths or bytes are not the files': left alone
};

// What putting back a record would do, decided without changing anything.
struct RepairPlan {
  RepairKind kind = RepairKind::kNotBegun;
  std::string area;  // the configured area it belongs to, as configured
  std::string why;   // for a record left alone: why
  // Messages of the post whose headers stand in the control file with no
  // text in the text file (a post cut short after another came).
  std::vector<int> withoutText;
};

// areas: the message areas the configuration names (an empty one is none);
// the record's area must be one of them, the same directory.
RepairPlan PlanRepair(const UndoRecord& record, const std::vector<std::string>& areas);

// Carries out what PlanRepair would decide (under the control file's lock,
// the record checked against the files as they are then): plan tells what
// that was, and the line returned says it.
std::string Repair(const UndoRecord& record, const std::vector<std::string>& areas,
                   RepairPlan& plan);

// Read only (a dry run, the check): when programDir's journal holds a post
// that the next run takes out again (in one of areas), its area is numbered
// as that leaves it.
void SeeStoppedPostAsRepaired(OpenAreas& open, const std::string& programDir,
                              const std::vector<std::string>& areas);

// Whether the record is kept aside for the sysop once the plan is carried out.
bool KeptAside(const RepairPlan& plan);

// "message #42" or "messages #42 to #44".
std::string MessagesText(int first, int count);

}  // namespace candela
