#include "run/private_files.h"

#include "messages/post_journal.h"
#include "platform/file_owners.h"
#include "platform/files.h"

namespace candela {

namespace {

std::string Problem(const std::string& what, const std::string& dosPath) {
  const std::string shown = platform::ShownPath(dosPath);
  switch (platform::ExposureOf(dosPath)) {
    case platform::Exposure::kPrivate:
      return "";
    case platform::Exposure::kOtherOwner:
      return what + " belongs to another account: " + shown + " (chown " +
             platform::RunningAccountName() + ", or run candela as its owner)";
    case platform::Exposure::kWritableByOthers:
      return what + " is writable by other accounts: " + shown + " (chmod go-w)";
  }
  return "";
}

}  // namespace

std::string ProgramFilesProblem(const std::string& programDir) {
  std::string problem = Problem("PVKPATH", programDir);
  for (const std::string& name : {std::string("candela.cfg"), kUndoFileName}) {
    if (problem.empty()) problem = Problem(name + " in PVKPATH", programDir + "\\" + name);
  }
  return problem;
}

}  // namespace candela
