#include "run/dry_run.h"

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/plain_text.h"

namespace candela {

void AnnounceDryRun() {
  platform::WritePlainOutput("Dry run: nothing is written\n");
}

void DryRunBulletins(const RunSettings& settings) {
  if (platform::IsDirectory(settings.bulletinDir)) return;
  // The plain bulletin is the first file the run would make there.
  bool hostBulletin =
      settings.bulletinDir == settings.hostDir || settings.bulletinDir == settings.hostLrSetting;
  platform::ThrowFatal("Path not found", settings.bulletinDir + "\\" + settings.bulletinName +
                                             (hostBulletin ? ".bbs" : ""));
}

void ShowBirthdayTable(const ScanOutput& output) {
  std::string text = "Birthdays today:\n";
  for (const std::string& line : output.tableLines) text += platform::Cp437ToUtf8(line) + "\n";
  platform::WritePlainOutput(text);
}

}  // namespace candela
