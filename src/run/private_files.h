// The program's own directory must be private: what is read there (the
// configuration, the users left out, the undo record) steers where a run
// writes and whom it greets, and a run often has more rights than the
// board's accounts.
#pragma once

#include <string>

namespace candela {

// Why the program's directory or a file of its own there cannot be trusted,
// as one line with what to do; empty when all of it is private.
std::string ProgramFilesProblem(const std::string& programDir);

}  // namespace candela
