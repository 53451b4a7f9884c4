/*
 * Looks at who owns and who may write the program's directory and three files in it, and words the
 * first problem found as one line with its remedy.
 */
#include "run/private_files.h"

#include "files/dos_path.h"
#include "files/file_owners.h"
#include "messages/post_journal.h"
#include "run/config.h"

namespace candela {

namespace {

// An empty result means private; what is the name the message opens with, dosPath the place
// examined.
std::string Problem(const std::string& what, const std::string& dosPath) {
  const std::string shown = files::ShownPath(dosPath);
  switch (files::ExposureOf(dosPath)) {
    case files::Exposure::kPrivate:
      return "";
    case files::Exposure::kOtherOwner:
      return what + " belongs to another account: " + shown + " (chown " +
             files::RunningAccountName() + ", or run candela as its owner)";
    case files::Exposure::kWritableByOthers:
      return what + " is writable by other accounts: " + shown + " (chmod go-w)";
  }
  return "";
}

}  // namespace

std::string ProgramFilesProblem(const std::string& programDir) {
  std::string problem = Problem("PVKPATH", programDir);
  // The directory comes first, then the files in this order; once a problem is set, the remaining
  // files are not examined.
  for (const std::string& name : {std::string("candela.cfg"), kLeftOutFileName, kUndoFileName}) {
    if (problem.empty()) problem = Problem(name + " in PVKPATH", programDir + "\\" + name);
  }
  return problem;
}

}  // namespace candela
