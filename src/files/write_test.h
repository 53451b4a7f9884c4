// Whether a file could be written, found without writing anything: for the
// configuration check, which must leave every directory as it is.
#pragma once

#include <string>
#include <vector>

namespace files {

// How a run writes a file.
enum class WriteRule {
  kInPlace,   // opened as it is, or made when missing: never through a link,
              // and only a regular file
  kReplaced,  // whatever stands at the name but a directory is removed or
              // renamed over, and a new file takes its place
};

// Throws the FatalError that writing dosPath by the rule would give: an
// existing file must be writable (in place: a regular file, no link); a
// missing one needs a directory that is there and writable. Nothing is opened
// for writing or made.
void CheckWritable(const std::string& dosPath, WriteRule rule = WriteRule::kInPlace);

// The same for each of dosPaths in turn, a directory tested once for names
// that follow one another in it: the text files of a night are many names in
// one directory, one after another.
void CheckWritable(const std::vector<std::string>& dosPaths, WriteRule rule = WriteRule::kInPlace);

}  // namespace files
