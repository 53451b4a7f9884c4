// What an open area knows of its files: the state behind OpenArea, shared by
// the open area's own files (open_area.cpp, open_area_days.cpp) and by
// nobody else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "files/at_home.h"
#include "files/file.h"
#include "messages/open_area.h"

namespace candela {

struct AreaState {
  std::string controlPath;  // the DOS path, as first asked for
  files::File control;      // its hostPath: what controlPath named when it was opened
  bool locked = false;
  std::int64_t lockedAtMs = 0;
  // While locked (read only: since it was opened), the control file's
  // length, and once read or written the highest number of its last records.
  std::int64_t controlLength = 0;
  bool lastNumberKnown = false;
  int lastNumber = 0;

  // The current text file, that of textFileNumber (0: none open).
  int textFileNumber = 0;
  files::File text;
  // While locked: once the text file is checked under this lock, its length;
  // once a text went into it under this lock, where the next one begins.
  bool textChecked = false;
  // The text directory found to be there (read only: since the area was
  // opened; else under this lock).
  bool textDirSeen = false;
  std::int64_t textLength = 0;
  // What the text files the run makes here are given, found at the first.
  std::optional<files::Home> textHome;
  bool textPlaceKnown = false;
  std::int64_t textAppendOffset = 0;

  // Read only, as a repair will leave the area: the control file ends at
  // viewLength, its bytes from viewOffset on being viewTail.
  bool repairedView = false;
  std::int64_t viewLength = 0;
  std::int64_t viewOffset = 0;
  std::string viewTail;

  // The messages of the days read back, by their header keys: each key's
  // numbers from the last posted to the first, as they were read.
  bool readBack = false;
  std::unordered_map<std::string, std::vector<int>> standing;
};

}  // namespace candela
