// candela: the birthday bulletin maker. With no arguments it does the nightly
// run; the options ask for a configuration check, a dry run or another day.
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/controls.h"
#include "platform/plain_text.h"
#include "run/candela.h"
#include "run/check.h"
#include "run/option_help.h"
#include "run/options.h"

int main(int argc, char** argv) {
  // The command line first: a bad one ends the program before any file is
  // read or the terminal is taken over.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  candela::ParsedOptions parsed = candela::ParseOptions(arguments);
  if (!parsed.error.empty()) {
    platform::WritePlainError(candela::UsageErrorText(parsed.error));
    return 2;
  }
  const candela::Options& options = parsed.options;
  if (options.help) {
    platform::WritePlainOutput(candela::HelpText());
    return 0;
  }
  if (options.version) {
    platform::WritePlainOutput(candela::VersionText());
    return 0;
  }

  platform::Controls& controls = platform::TheControls();
  if (options.check || options.dryRun) {
    // Plain lines, also in a terminal.
    controls.mode = platform::ConsoleMode::kHeadless;
    controls.pauses = false;
  } else {
    platform::ChooseConsoleMode();
  }
  if (options.check) return candela::RunCheck(options);
  return candela::RunCandela(options);
}
