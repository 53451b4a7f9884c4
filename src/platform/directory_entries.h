// The names a directory holds, whatever their letter case: read from the
// directory each time, or read once per run and then kept up to date with
// the files the run itself makes, renames and deletes there. For the host
// path lookup and the file operations of the platform folder.
#pragma once

#include <string>

namespace platform {

// Reads the host directory dir through: found is its entry whose name equals
// name but for letter case (the first one read), or name itself. False when
// dir cannot be read.
bool ReadEntry(const std::string& dir, const std::string& name, std::string& found);

// The same from the run's own list of dir's names, read once. A name found
// there is checked to be there still, and a name missing there its directory
// to be the one that was read; otherwise the directory is read again.
bool FindEntry(const std::string& dir, const std::string& name, std::string& found);

// FindEntry, only where dir's names are kept already and name is not one of
// several alike but for case (of those, the one spelt as asked is wanted).
// False otherwise, and then nothing was looked at.
bool FindKeptEntry(const std::string& dir, const std::string& name, std::string& found);

// What the run itself did at a host path: its directory's list, if one is
// kept, gains or loses the name.
void NoteCreated(const std::string& hostPath);
void NoteRemoved(const std::string& hostPath);

// Forgets every directory's kept names: for another run in the same process.
void ForgetDirectoryNames();

}  // namespace platform
