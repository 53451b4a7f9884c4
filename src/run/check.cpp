#include "run/check.h"

#include <exception>
#include <string>

#include "files/dos_path.h"
#include "files/errors.h"
#include "files/file.h"
#include "files/text_file.h"
#include "messages/open_area.h"
#include "messages/post_journal.h"
#include "messages/repair.h"
#include "platform/cp437.h"
#include "platform/plain_text.h"
#include "run/candela.h"
#include "run/check_days.h"
#include "run/config.h"
#include "run/config_warnings.h"
#include "run/options.h"
#include "run/origins.h"
#include "run/places.h"
#include "run/private_files.h"
#include "run/upcoming_bulletin.h"
#include "run/user_survey.h"
#include "text/number_list.h"
#include "text/trim.h"

namespace candela {

namespace {

struct Check {
  RunSettings settings;
  int problems = 0;

  void Line(const std::string& what, const std::string& value) {
    platform::WritePlainOutput(what + ": " + value + "\n");
  }
  // What a run reads otherwise than its sysop may mean: no problem.
  void Warn(const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) Line("warning", warning);
  }

  // One check: its line tells what found() gives, or the problem met on the way.
  template <typename Found>
  bool Try(const std::string& what, Found found) {
    std::string problem;
    try {
      Line(what, found());
      return true;
    } catch (const files::FatalError& error) {
      problem = ProblemText(settings, error);
    } catch (const std::exception& error) {
      problem = error.what();
    }
    ++problems;
    Line(what, problem);
    return false;
  }
};

// The nights as a run would find them, found once for both the count of
// posts and the nights' lines; the error met on the way is kept for the
// lines to tell.
struct Outlooks {
  bool looked = false;
  std::vector<NightOutlook> nights;
  std::exception_ptr error;  // a files::FatalError
};

const std::vector<NightOutlook>& NightsFound(Outlooks& outlooks, const RunSettings& settings,
                                             const Options& options) {
  if (!outlooks.looked) {
    outlooks.looked = true;
    try {
      outlooks.nights = NightOutlooks(settings, options);
    } catch (const files::FatalError&) {
      outlooks.error = std::current_exception();
    }
  }
  if (outlooks.error) std::rethrow_exception(outlooks.error);
  return outlooks.nights;
}

bool HasNodeLine(const std::string& path, const std::string& nodeAddress) {
  files::TextReader reader = files::OpenTextReader(path);
  std::string line;
  while (files::ReadLine(reader, line)) {
    if (line.substr(0, 7) == nodeAddress) return true;
  }
  return false;
}

// Where a record's post went, as the host has it (the configured area it
// belongs to, else the record's own), and its messages: "<path> (message #42)".
std::string PostPlace(const UndoRecord& record, const RepairPlan& plan) {
  return files::HostPath(plan.area.empty() ? record.area : plan.area) + " (" +
         MessagesText(record.number, record.count) + ")";
}

// What the next run makes of a record: the undo record a stopped run left,
// or one kept aside for the sysop.
std::string NextRunDoes(const UndoRecord& record, const RepairPlan& plan) {
  const std::string where = PostPlace(record, plan);
  switch (plan.kind) {
    case RepairKind::kNotBegun:
      return "a run was stopped before its post to " + where +
             " began: the next run finds nothing to put back";
    case RepairKind::kTakeOut:
      return "a run was stopped while posting to " + where +
             ": the next run takes that post out again";
    case RepairKind::kChangedSince:
      return "a run was stopped while posting to " + where + ": " + plan.why +
             ", so the next run leaves it as it is" +
             (plan.withoutText.empty()
                  ? ""
                  : " (" +
                        Plural(static_cast<long>(plan.withoutText.size()), "message", "messages") +
                        " of it without a text)");
    case RepairKind::kNotConfigured:
    case RepairKind::kDoesNotFit:
      return "a post to " + where + " that a run leaves alone: " + plan.why;
  }
  return where;
}

void CheckUndoRecords(Check& check, bool configured) {
  const RunSettings& settings = check.settings;
  const std::vector<std::string> areas =
      configured ? ConfiguredAreas(settings) : std::vector<std::string>{};
  if (std::optional<UndoRecord> record = FindUnfinishedPost(settings.programDir)) {
    const RepairPlan plan = PlanRepair(*record, areas);
    // A record the next run keeps aside untouched (its area none that is
    // configured, or its bytes not the files') is a problem; one kept aside
    // because another post came after it is not.
    const bool leftAlone = KeptAside(plan) && plan.kind != RepairKind::kChangedSince;
    if (leftAlone) ++check.problems;
    check.Line("Undo record", files::HostPath(settings.programDir + "\\" + kUndoFileName) + ": " +
                                  NextRunDoes(*record, plan));
  }
  for (const UndoRecord& kept : FindPostsKeptAside(settings.programDir)) {
    const RepairPlan plan = PlanRepair(kept, areas);
    std::string found = "a post to " + PostPlace(kept, plan) + " that could not be taken out";
    if (!plan.withoutText.empty()) {
      found += "; " + NumbersText("without a text:", "without a text:", plan.withoutText,
                                  NumberStyle::kSpaced);
    }
    check.Line("Undo record kept", files::HostPath(settings.programDir + "\\" + kUndoKeptFileName) +
                                       ": " + found + "; remove the file once that is seen to");
  }
}

}  // namespace

int RunCheck(const Options& options) {
  Check check;
  RunSettings& settings = check.settings;
  SetDateValues(settings, RunDay(options));
  settings.hostDir = EnvironmentValue("GTPATH");
  settings.programDir = EnvironmentValue("PVKPATH");
  for (const auto& [name, value] :
       {std::pair<std::string, std::string>{"GTPATH", settings.hostDir},
        std::pair<std::string, std::string>{"PVKPATH", settings.programDir}}) {
    if (!value.empty()) {
      check.Line(name, value);
    } else {
      ++check.problems;
      check.Line(name, "not set: " + VariableHint(name));
    }
  }
  if (check.problems == 0) {
    // Nothing is read there that another account could have written.
    const std::string exposed = ProgramFilesProblem(settings.programDir);
    if (!exposed.empty()) {
      ++check.problems;
      check.Line("PVKPATH", exposed);
    }
  }
  if (check.problems == 0) {
    check.Line("Date", platform::Cp437ToUtf8(settings.today.todayLong));
    const std::string host = settings.hostDir + "\\";
    // A directory that is not there is said once, by the first file a run
    // reads there; the other files there are not looked for.
    const bool hostThere = files::IsDirectory(settings.hostDir);
    const bool programThere = files::IsDirectory(settings.programDir);
    check.Try("gt.cnf", [&] {
      ReadHostSettings(settings);
      return settings.hostLrSetting.empty()
                 ? std::string("no LR line")
                 : "LR directory " + platform::Cp437ToUtf8(settings.hostLrSetting);
    });
    bool configured = check.Try("candela.cfg", [&] {
      ReadProgramConfiguration(settings);
      return files::HostPath(settings.programDir + "\\candela.cfg");
    });
    if (configured) check.Warn(ProgramConfigurationWarnings(settings.programDir));
    // candela.skip, when there is one, read as a run reads it.
    bool leftOutListed = false;
    if (programThere) {
      try {
        leftOutListed = ReadLeftOut(settings);
      } catch (const files::FatalError& error) {
        ++check.problems;
        check.Line("Left out", ProblemText(settings, error));
      }
    }
    bool scheduled = hostThere && check.Try("SCHEDULE.BBS", [&] {
      ReadSchedule(settings);
      return "node " + platform::Cp437ToUtf8(settings.nodeAddress);
    });
    bool sysopRead = hostThere && check.Try("sysop.bbs", [&] {
      long lines = CountLines(host + "sysop.bbs");
      return Plural(lines, "line", "lines") +
             (lines > kShortSysopLines ? ": the board's name comes from its BOARDNAME= line"
                                       : ": the board's name comes from NODELIST.BBS");
    });
    bool nodeListRead = hostThere && check.Try("NODELIST.BBS", [&] {
      if (!scheduled) {
        CountLines(host + "NODELIST.BBS");
        return std::string("read");
      }
      return HasNodeLine(host + "NODELIST.BBS", settings.nodeAddress)
                 ? "the line of node " + platform::Cp437ToUtf8(settings.nodeAddress)
                 : "no line for node " + platform::Cp437ToUtf8(settings.nodeAddress) +
                       ": the sysop's name stays empty";
    });
    if (scheduled && sysopRead && nodeListRead) {
      check.Try("Board and sysop", [&] {
        ReadBoardAndSysop(settings);
        auto shown = [](const std::string& text) {
          return text.empty() ? std::string("(empty)") : platform::Cp437ToUtf8(Trim(text));
        };
        return "board " + shown(settings.boardName) + ", sysop " + shown(settings.sysopName);
      });
    }
    UserSurvey users;
    Outlooks outlooks;
    if (configured) {
      check.Line("Greeting filter",
                 settings.greetingFilter.empty()
                     ? std::string("(empty): nobody is greeted")
                     : platform::Cp437ToUtf8(settings.greetingFilter) +
                           (settings.greetingFilter == "ALL" ? ": every access level" : ""));
      if (settings.greetingFilter.empty())
        check.Warn({"the greeting filter (candela.cfg line 5) is empty: nobody is greeted"});
    }
    bool usersCounted = hostThere && check.Try("User file", [&] {
      users = SurveyUsers(settings);
      return UserFileLine(users);
    });
    if (usersCounted) {
      check.Warn(UserFileWarnings(users));
      if (configured && users.records > 0)
        check.Line("Greeted levels", GreetedLevels(users, settings.greetingFilter));
    }
    if (leftOutListed) {
      check.Line("Left out", LeftOutLine(settings, usersCounted ? &users : nullptr));
      if (usersCounted) check.Warn(LeftOutWarnings(settings, users));
    }
    if (configured) {
      OpenAreas posts(true);
      // The numbers as they will be once a stopped run's post is taken out
      // (a record that cannot be read is named below).
      try {
        SeeStoppedPostAsRepaired(posts, settings.programDir, ConfiguredAreas(settings));
      } catch (const files::FatalError&) {
      }
      // What a run would post, once what stands already is passed over; if
      // that cannot be told, the lines below say why.
      long greetingsToPost = usersCounted ? static_cast<long>(users.greetings) : 0;
      long listingsToPost = 1;
      try {
        if (usersCounted) {
          const NightsToPost toPost = CountToPost(NightsFound(outlooks, settings, options));
          greetingsToPost = toPost.greetings;
          listingsToPost = toPost.listings;
        }
      } catch (const files::FatalError&) {
      }
      if (settings.greetingAreaDir.empty()) {
        check.Line("Greeting area", "none (candela.cfg line 2 is empty): no greeting is posted");
      } else {
        check.Try("Greeting area", [&] {
          return CheckArea(posts, settings.greetingAreaDir, greetingsToPost, "greeting");
        });
      }
      if (settings.listingAreaDir.empty()) {
        check.Line("Listing area", "none (candela.cfg line 1 is empty): no listing is posted");
      } else {
        check.Try("Listing area", [&] {
          return CheckArea(posts, settings.listingAreaDir, listingsToPost, "listing");
        });
      }
      if (settings.bulletinDir.empty()) {
        check.Line("Bulletins", "none (candela.cfg line 3 is empty): no bulletin is written");
      } else {
        check.Try("Bulletins", [&] {
          return CheckBulletins(BulletinPairNames(settings, settings.bulletinName));
        });
      }
      if (options.upcomingDays > 0 && settings.bulletinDir.empty()) {
        check.Line("Coming bulletins",
                   "none (candela.cfg line 3 is empty): no coming bulletin is written");
      } else if (options.upcomingDays > 0) {
        check.Try("Coming bulletins", [&] {
          return CheckBulletins(ComingBulletinNames(settings, options.upcomingName));
        });
      }
    }
    if (programThere) {
      check.Try("Scratch files", [&] { return CheckScratchFiles(settings); });
      // A journal that holds no whole record (a run killed between two posts)
      // leaves nothing to put back, and is not worth a line.
      try {
        CheckUndoRecords(check, configured);
      } catch (const files::FatalError& error) {
        ++check.problems;
        check.Line("Undo record", ProblemText(settings, error));
      }
    }
    // What is posted of each night already, and what a run would post:
    // worth telling once nothing above stops a run.
    if (configured && check.problems == 0) {
      try {
        for (const std::string& line :
             NightLines(settings, NightsFound(outlooks, settings, options))) {
          const std::size_t colon = line.find(": ");
          check.Line(line.substr(0, colon), line.substr(colon + 2));
        }
      } catch (const files::FatalError& error) {
        ++check.problems;
        check.Line("Nights", ProblemText(settings, error));
      }
    }
  }
  if (check.problems == 0) {
    check.Line("Result", "a run would complete");
    return 0;
  }
  check.Line("Result",
             "a run would stop: " + Plural(check.problems, "problem", "problems") + " above");
  return 1;
}

}  // namespace candela
