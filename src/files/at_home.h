// Files the run makes in the board's directories, made the board's own: the
// host, running as the board's account, must be able to append to a text
// file the run began and to replace a bulletin the run wrote.
#pragma once

#include <string>

#include "files/file.h"

namespace files {

// Gives a file just made, before a byte is written to it, the owner and
// group of the directory it was made in, and the permission bits
// (read, write and execute of owner, group and others) of the neighbour: an
// open file. Each is changed only where it differs from what the file got.
//
// Where the system refuses a change (a run that is not root cannot give a
// file to another account; a file system that keeps no owners), the file
// keeps what it has: an owner that cannot be given still lets the group be
// given, where the running account is in the directory's group. Nothing
// refused stops the run; any other failure is the file's error.
void MakeAtHome(const File& made, const File& neighbour);

// The same with the bits of the regular file at dosNeighbour (never through
// a link): the file the one made will replace. Where none is there, the bits
// of the directory it was made in, without the execute bits.
void MakeAtHome(const File& made, const std::string& dosNeighbour);

}  // namespace files
