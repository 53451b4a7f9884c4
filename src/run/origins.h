// Where a path of the run came from. Every path a run opens is built in one
// of the directories it was given (dir + "\" + name): GTPATH, PVKPATH, a
// line of candela.cfg or gt.cnf's LR directory. The table of those
// directories tells a fatal error's path its origin, as the sysop would
// look for it.
#pragma once

#include <string>

#include "files/errors.h"
#include "run/candela.h"

namespace candela {

// The origin of a path built in one of the run's directories, as settings
// hold them so far: "candela.cfg line 2: the greeting area", "GTPATH". The
// directory the path was built in is the longest that begins it, followed
// by "\" (or the whole of it); when several settings name that directory,
// each is said ("candela.cfg line 1: the listing area, candela.cfg line 2:
// the greeting area"). Empty for a path built in none of them.
std::string OriginOf(const RunSettings& settings, const std::string& dosPath);

// What a fatal error says on standard error (after "candela: ") and in the
// check: files::ErrorText, with the origin of its path when no step gave one.
std::string ProblemText(const RunSettings& settings, const files::FatalError& error);

}  // namespace candela
