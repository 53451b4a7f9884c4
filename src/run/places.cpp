/*
 * Tests the places a run writes and describes each in one line of text. CheckArea works out the
 * message numbers the posts would take and tests the text files for them, while the other two test
 * files that are replaced whole. Nothing is caught here, so the first failed test ends the check
 * and its error reaches the caller.
 */
#include "run/places.h"

#include <vector>

#include "birthdays/scan.h"
#include "files/dos_path.h"
#include "files/file.h"
#include "files/write_test.h"
#include "messages/base.h"
#include "messages/repair.h"
#include "text/number_list.h"

namespace candela {

std::string CheckArea(OpenAreas& areas, const std::string& area, long posts,
                      const std::string& kind) {
  files::CheckWritable(ControlFilePath(area));
  OpenArea& open = AreaOf(areas, area);
  const int first = NextNumber(open);
  int last = first;
  // Counted moves the area on, so each turn sees the next number; with no posts, last stays equal
  // to first.
  for (long i = 0; i < posts; ++i) {
    last = NextNumber(open);
    Counted(open, last);
  }
  std::vector<std::string> texts;
  for (int number = first; number <= last; number += 10) {
    texts.push_back(TextFilePath(area, TextFileName(number)));
  }
  // Steps of ten can stop short of the end: from 98 to 100 the loop takes only 98, so the last
  // number is added here.
  texts.push_back(TextFilePath(area, TextFileName(last)));
  files::CheckWritable(texts);
  std::string found = files::HostPath(area) + ": ";
  // Returned early because last - first + 1 would give 1 here, not 0.
  if (posts == 0)
    return found + "next message #" + std::to_string(first) + ", no " + kind + " today";
  return found + MessagesText(first, last - first + 1) + " for " + Plural(posts, kind, kind + "s") +
         " today";
}

std::string CheckBulletins(const BulletinNames& pair) {
  // Each is made under a temporary name beside it, then renamed into place.
  for (const std::string& name : {pair.plain, pair.colour}) {
    files::CheckWritable(name, files::WriteRule::kReplaced);
  }
  return files::HostPath(pair.plain) + " and " + files::HostPath(pair.colour);
}

std::string CheckScratchFiles(const RunSettings& settings) {
  for (const std::string& name : {kListingReportName, kBirthdayTableName}) {
    files::CheckWritable(settings.programDir + "\\" + name, files::WriteRule::kReplaced);
  }
  return files::HostPath(settings.programDir) + ": " + kListingReportName + " and " +
         kBirthdayTableName + " can be made";
}

}  // namespace candela
