// A bulletin pair's names and its replacement through temporary files.
#include "run/bulletin_pair.h"

#include "files/at_home.h"

namespace candela {

namespace {

// Never a DOS 8.3 name, so it cannot be another program's bulletin; eight
// random letters and digits follow it.
const std::string kTemporarySuffix = ".~tmp";

// Makes the writer's bytes durable before the rename publishes them, then closes it.
void Finish(files::TextWriter& writer) {
  files::SyncFile(writer.file);
  files::CloseTextWriter(writer);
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
      files::DeleteFile(*path);
    } catch (const files::FatalError&) {
      // The error being reported matters more than a leftover scratch file.
    }
  }
}

void CreateBulletinPair(BulletinPair& pair, const BulletinNames& names) {
  pair.names = names;
  // What a run stopped while it wrote these bulletins left beside them.
  files::RemoveLeftUniqueFiles({names.plain + kTemporarySuffix, names.colour + kTemporarySuffix});
  // New files of unique names beside the bulletins, made exclusively: no
  // link or other file planted there is ever written through.
  pair.plain = files::CreateUniqueTextWriter(names.plain + kTemporarySuffix);
  pair.plainTemp = pair.plain.file.path;
  // Each is the host's before a byte is in it, as the bulletin it replaces.
  files::MakeAtHome(pair.plain.file, names.plain);
  pair.colour = files::CreateUniqueTextWriter(names.colour + kTemporarySuffix);
  pair.colourTemp = pair.colour.file.path;
  files::MakeAtHome(pair.colour.file, names.colour);
}

void PublishBulletinPair(BulletinPair& pair) {
  // Both files on their way to the disk before either is waited for: the
  // second sync then finds its data written already.
  for (files::TextWriter* writer : {&pair.plain, &pair.colour}) {
    files::FlushTextWriter(*writer);
    files::StartWriteOut(writer->file);
  }
  Finish(pair.plain);
  Finish(pair.colour);
  files::RenameFile(pair.plainTemp, pair.names.plain);
  files::RenameFile(pair.colourTemp, pair.names.colour);
  pair.published = true;
}

void NameTheBulletin(files::FatalError& error, const BulletinPair& pair) {
  // Before a temporary file is made its name is not known, only its start.
  if (error.path.rfind(pair.names.plain + kTemporarySuffix, 0) == 0) error.path = pair.names.plain;
  if (error.path.rfind(pair.names.colour + kTemporarySuffix, 0) == 0) {
    error.path = pair.names.colour;
  }
}

void WriteLines(files::TextWriter& writer, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) files::WriteLine(writer, line);
}

}  // namespace candela
