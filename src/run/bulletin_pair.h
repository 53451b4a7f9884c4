// What every bulletin pair shares: the colour sequences, the rule, the file
// names beside each other in bulletinDir, and the whole-or-old replacement.
#pragma once

#include <string>
#include <vector>

#include "files/errors.h"
#include "files/text_file.h"
#include "run/candela.h"

namespace candela {

inline const std::string kClearScreen = "\x1B[2J";
inline const std::string kBrightWhite = "\x1B[1;37m";
inline const std::string kBrightGreen = "\x1B[1;32m";
inline const std::string kBrightCyan = "\x1B[1;36m";
inline const std::string kBrightRed = "\x1B[1;31m";
inline const std::string kBlinkWhite = "\x1B[0;5;30;40m\x1B[1;37m";
inline const std::string kResetColour = "\x1B[0m";

inline const std::string kBulletinRule(79, '\xCD');

constexpr int kPlainWidth = 78;
constexpr int kColourWidth = 86;
constexpr int kWishWidth = 100;  // the wish line carries two sequences

struct BulletinNames {
  std::string plain, colour;
};

// bulletinDir + "\" + base name: the plain one with ".bbs" when bulletinDir
// is the host's directory or its LR directory (exact texts), else bare; the
// colour one with ".cbs".
BulletinNames BulletinPairNames(const RunSettings& settings, const std::string& baseName);

// A pair being written under temporary names. It is put in place only when
// both files are whole, so a caller never reads half a bulletin and a failed
// run leaves the last good ones; until then the destructor deletes the
// temporary files.
struct BulletinPair {
  BulletinNames names;
  std::string plainTemp, colourTemp;
  files::TextWriter plain, colour;
  bool published = false;

  BulletinPair() = default;
  BulletinPair(const BulletinPair&) = delete;
  BulletinPair& operator=(const BulletinPair&) = delete;
  ~BulletinPair();
};

// Creates the two temporary files, the plain one first, each a new file of a
// unique name beside its bulletin, with the owner and group of the directory
// and the permission bits of the bulletin it replaces (else the directory's
// without the execute bits).
void CreateBulletinPair(BulletinPair& pair, const BulletinNames& names);
// Makes both files durable, then renames them into place, the plain one first.
void PublishBulletinPair(BulletinPair& pair);
// An error on a temporary file names the bulletin the sysop knows instead.
void NameTheBulletin(files::FatalError& error, const BulletinPair& pair);

void WriteLines(files::TextWriter& writer, const std::vector<std::string>& lines);

}  // namespace candela
