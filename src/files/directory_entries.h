// The names a directory holds, whatever their letter case: read from the
// directory each time, or read once per run and then kept up to date with
// the files the run itself makes, renames and deletes there. For the host
// path lookup and the file operations of the platform folder.
#pragma once

#include <string>

namespace files {

// Reads the host directory dir through: found is its entry whose name equals
// name but for letter case (the first one read), or name itself. False when
// dir cannot be read.
bool ReadEntry(const std::string& dir, const std::string& name, std::string& found);

// The same from the run's own list of dir's names, read once and kept as a
// hash of each name folded to lower case. A name that none there is alike to
// is told by the directory being the one that was read; of a name that some
// are, the first one read is the spelling noted for the group, else the
// directory is read through for it, once. A directory that is no longer the
// one read is read again.
bool FindEntry(const std::string& dir, const std::string& name, std::string& found);

// FindEntry, only where dir's names are kept already and tell the name with a
// call or two: a name that none there is alike to, a name there as spelt (of
// several alike, the one spelt as asked is wanted), or the noted spelling of
// the group it is alike to. False otherwise, and then no directory was read.
bool FindKeptEntry(const std::string& dir, const std::string& name, std::string& found);

// What the run itself did at a host path: its directory's list, if one is
// kept, gains or loses the name. A name made where one alike is kept is taken
// to be that one, replaced: the run makes a file under the name its lookup
// found. A name is noted removed only when it was there to remove.
void NoteCreated(const std::string& hostPath);
void NoteRemoved(const std::string& hostPath);

// Forgets every directory's kept names: for another run in the same process.
void ForgetDirectoryNames();

}  // namespace files
