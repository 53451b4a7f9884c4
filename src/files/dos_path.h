// DOS paths on the host: backslashes and names found whatever their letter
// case, each directory's names read once per run.
#pragma once

#include <string>

namespace files {

// Maps a DOS path (directory + "\" + name) to the host: "\" becomes "/", and
// each component missing under its exact name is looked up case-insensitively.
// A component found under no name stays as written, and so does the rest of
// the path after it; a path beyond the system's limit is not looked up.
std::string HostPath(const std::string& dosPath);
// The DOS path with slashes for its backslashes and no slash at its end (but
// a lone "/"): the form HostPath looks up.
std::string SlashedPath(const std::string& dosPath);
// The directory a host path names its file in: what stands before the last
// slash and any slashes before it; "." for a name alone, "/" for one at the
// root.
std::string ParentOf(const std::string& hostPath);
// The host path as a message shows it: a path beyond the system's limit by
// its first bytes and its length, "<first bytes>... (5000 bytes)". An error
// report (ErrorText, errors.h) cuts it as short but tells the length in its
// parentheses, beside the origin.
std::string ShownPath(const std::string& dosPath);
// Forgets every lookup kept for the run (the directories found, the names
// read): for another run in the same process.
void ForgetLookups();

}  // namespace files
