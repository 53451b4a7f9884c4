// A bulletin pair's names and its replacement through temporary files.
#include "run/bulletin_pair.h"

namespace candela {

namespace {

// Never a DOS 8.3 name, so it cannot be another program's bulletin.
const std::string kTemporarySuffix = ".~tmp";

// Closes the writer and makes its bytes durable before the rename publishes them.
void Finish(platform::TextWriter& writer) {
  platform::CloseTextWriter(writer);
  platform::File written = platform::OpenFile(writer.file.path, platform::OpenMode::kRead);
  platform::SyncFile(written);
  platform::CloseFile(written);
}

}  // namespace

BulletinNames BulletinPairNames(const RunSettings& settings, const std::string& baseName) {
  bool hostBulletin =
      settings.bulletinDir == settings.hostDir || settings.bulletinDir == settings.hostLrSetting;
  std::string base = settings.bulletinDir + "\\" + baseName;
  return {base + (hostBulletin ? ".bbs" : ""), base + ".cbs"};
}

BulletinPair::~BulletinPair() {
  if (published) return;
  for (const std::string* path : {&plainTemp, &colourTemp}) {
    if (path->empty()) continue;
    try {
      platform::DeleteFile(*path);
    } catch (const platform::FatalError&) {
      // The error being reported matters more than a leftover scratch file.
    }
  }
}

void CreateBulletinPair(BulletinPair& pair, const BulletinNames& names) {
  pair.names = names;
  pair.plainTemp = names.plain + kTemporarySuffix;
  pair.colourTemp = names.colour + kTemporarySuffix;
  pair.plain = platform::CreateTextWriter(pair.plainTemp);
  pair.colour = platform::CreateTextWriter(pair.colourTemp);
}

void PublishBulletinPair(BulletinPair& pair) {
  Finish(pair.plain);
  Finish(pair.colour);
  platform::RenameFile(pair.plainTemp, pair.names.plain);
  platform::RenameFile(pair.colourTemp, pair.names.colour);
  pair.published = true;
}

void NameTheBulletin(platform::FatalError& error, const BulletinPair& pair) {
  if (error.path == pair.plainTemp) error.path = pair.names.plain;
  if (error.path == pair.colourTemp) error.path = pair.names.colour;
}

void WriteLines(platform::TextWriter& writer, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) platform::WriteLine(writer, line);
}

}  // namespace candela
