// Where a path of the run came from: the directory it was built in, as the
// environment, candela.cfg and gt.cnf name it.
#include <gtest/gtest.h>

#include "run/origins.h"

namespace {

candela::RunSettings Board() {
  candela::RunSettings settings;
  settings.hostDir = "/srv/gt";
  settings.programDir = "/srv/candela";
  settings.listingAreaDir = "/srv/msgs/sysop";
  settings.greetingAreaDir = "/srv/msgs/general";
  settings.bulletinDir = "/srv/bulletins";
  settings.hostLrSetting = "/srv/gt/lr";
  return settings;
}

TEST(PathOrigins, TheDirectoryThePathWasBuiltIn) {
  const candela::RunSettings board = Board();
  candela::RunSettings oneArea = board;
  oneArea.listingAreaDir = oneArea.greetingAreaDir;
  candela::RunSettings bulletinsInLr = board;
  bulletinsInLr.bulletinDir = bulletinsInLr.hostLrSetting;
  candela::RunSettings dosStyle = board;
  dosStyle.hostDir = "\\srv\\gt";
  dosStyle.greetingAreaDir = "\\srv\\gt\\msgs";
  const struct Case {
    const candela::RunSettings& settings;
    const char* path;
    const char* origin;
  } cases[] = {
      {board, "/srv/gt\\gt.cnf", "GTPATH"},
      {board, "/srv/candela\\candela.cfg", "PVKPATH"},
      {board, "/srv/msgs/general\\MESSAGE.CTL", "candela.cfg line 2: the greeting area"},
      {board, "/srv/msgs/general\\GTMSGS\\00005.MES", "candela.cfg line 2: the greeting area"},
      {board, "/srv/msgs/sysop\\MESSAGE.CTL", "candela.cfg line 1: the listing area"},
      {board, "/srv/bulletins\\BIRTHDAY", "candela.cfg line 3: the bulletin directory"},
      // The directory itself, as a sync of it names it.
      {board, "/srv/msgs/general", "candela.cfg line 2: the greeting area"},
      // Built in none: a directory that begins with another's name is not in it.
      {board, "/srv/gtx\\gt.cnf", ""},
      {board, "/srv/gt/lr/other\\X", ""},
      {board, "/elsewhere\\MESSAGE.CTL", ""},
      // One directory named twice: both are said.
      {oneArea, "/srv/msgs/general\\MESSAGE.CTL",
       "candela.cfg line 1: the listing area, candela.cfg line 2: the greeting area"},
      {bulletinsInLr, "/srv/gt/lr\\BIRTHDAY.bbs",
       "candela.cfg line 3: the bulletin directory, gt.cnf: LR"},
      // Backslashes in the configuration: the longest directory that begins the path.
      {dosStyle, "\\srv\\gt\\msgs\\MESSAGE.CTL", "candela.cfg line 2: the greeting area"},
      {dosStyle, "\\srv\\gt\\gt.cnf", "GTPATH"},
  };
  for (const Case& c : cases) EXPECT_EQ(candela::OriginOf(c.settings, c.path), c.origin) << c.path;
}

TEST(PathOrigins, AnOriginGivenByTheStepIsKept) {
  const candela::RunSettings board = Board();
  EXPECT_EQ(candela::ProblemText(board, {"File not found", "/srv/gt\\gt.cnf", "", ""}),
            "File not found: /srv/gt/gt.cnf (GTPATH)");
  EXPECT_EQ(candela::ProblemText(board, {"Same name as the daily bulletin",
                                         "/srv/bulletins\\birthday", "", "--upcoming-name"}),
            "Same name as the daily bulletin: /srv/bulletins/birthday (--upcoming-name)");
  // Before candela.cfg is read, its directories name nothing.
  candela::RunSettings early;
  early.hostDir = board.hostDir;
  early.programDir = board.programDir;
  EXPECT_EQ(candela::OriginOf(early, "/srv/msgs/general\\MESSAGE.CTL"), "");
}

}  // namespace
