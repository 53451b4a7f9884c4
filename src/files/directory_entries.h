// What the DOS path lookup keeps for a run, in one place under one lock: the
// directories it found, by the path as asked for, and the names of the
// directories it read, kept up to date with the files the run itself makes,
// renames and deletes there. For the host path lookup and the file
// operations of this folder; ForgetLookups (dos_path.h) forgets all of it.
#pragma once

#include <string>

namespace files {

// The host path of a directory found before, by the path as asked for
// (slashes, no trailing one). Only a directory that was there is kept.
bool KnownDirectory(const std::string& asked, std::string& hostPath);
void KeepDirectory(const std::string& asked, const std::string& hostPath);
// Forgets the directory found as asked; false when none was kept.
bool ForgetDirectory(const std::string& asked);

// ReadThrough (directory_listing.h) from the run's own list of dir's names,
// read once and kept as a hash of each name folded to lower case. A name that
// none there is alike to is told by the directory being the one that was
// read; of a name that some are, the first one read is the spelling noted for
// the group, else the directory is read through for it, once. A directory
// that is no longer the one read is read again. dir is a directory as the
// lookup found it, never "".
bool FindEntry(const std::string& dir, const std::string& name, std::string& found);

// The host path of name in the directory asked for, only where that
// directory was found before, its names are kept, and they tell the name
// with a call or two: a name that none there is alike to, a name there as
// spelt (of several alike, the one spelt as asked is wanted), or the noted
// spelling of the group it is alike to. False otherwise, and then no
// directory was read.
bool FindKeptEntry(const std::string& asked, const std::string& name, std::string& hostPath);

// What the run itself did at a host path: its directory's list, if one is
// kept, gains or loses the name. A name made where one alike is kept is taken
// to be that one, replaced: the run makes a file under the name its lookup
// found. A name is noted removed only when it was there to remove.
void NoteCreated(const std::string& hostPath);
void NoteRemoved(const std::string& hostPath);

}  // namespace files
