// Files the run makes in the board's directories, made the board's own: the
// host, running as the board's account, must be able to append to a text
// file the run began and to replace a bulletin the run wrote.
#pragma once

#include <sys/types.h>

#include <string>

#include "files/file.h"

namespace files {

// What a file made in a directory is given: the owner and group of the
// directory, and the permission bits (read, write and execute of owner, group
// and others) of a neighbour. Found once, it serves many files: the text
// files of a night are made one after another in one text directory, all
// beside the one control file.
struct Home {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t bits = 0;
};

// The home of a file made where made is, beside the open neighbour.
Home HomeBeside(const File& made, const File& neighbour);

// Gives a file just made, before a byte is written to it, its home. Each of
// owner, group and bits is changed only where it differs from what the file
// got.
//
// Where the system refuses a change (a run that is not root cannot give a
// file to another account; a file system that keeps no owners), the file
// keeps what it has: an owner that cannot be given still lets the group be
// given, where the running account is in the directory's group. Nothing
// refused stops the run; any other failure is the file's error.
void MakeAtHome(const File& made, const Home& home);

// The same with the bits of the regular file at dosNeighbour (never through
// a link): the file the one made will replace. Where none is there, the bits
// of the directory it was made in, without the execute bits.
void MakeAtHome(const File& made, const std::string& dosNeighbour);

}  // namespace files
