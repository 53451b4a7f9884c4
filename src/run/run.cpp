// The run sequence: start-up, status screen, the birthday work, the closing screen.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "birthdays/scan.h"
#include "birthdays/upcoming.h"
#include "files/dos_path.h"
#include "files/errors.h"
#include "files/file.h"
#include "messages/open_area.h"
#include "messages/post_journal.h"
#include "messages/repair.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "platform/time.h"
#include "run/candela.h"
#include "run/config.h"
#include "run/dry_run.h"
#include "run/night.h"
#include "run/options.h"
#include "run/origins.h"
#include "run/private_files.h"
#include "run/upcoming_bulletin.h"
#include "screen/pvkbcode.h"
#include "toolkit/toolkit.h"

namespace candela {

namespace {

int CentredColumn(int centre, const std::string& text) {
  return centre - static_cast<int>(text.size()) / 2;
}

// Stops the on-screen clock on every way out of the run.
struct ClockGuard {
  ClockGuard() = default;
  ClockGuard(const ClockGuard&) = delete;
  ClockGuard& operator=(const ClockGuard&) = delete;
  ~ClockGuard() { toolkit::ClockOnOff(0); }
};

// Closes the run's journal of posts on every way out.
struct JournalGuard {
  JournalGuard() = default;
  JournalGuard(const JournalGuard&) = delete;
  JournalGuard& operator=(const JournalGuard&) = delete;
  ~JournalGuard() { ClosePostJournal(); }
};

void ClosingSequence(const RunSettings& settings) {
  toolkit::ClockOnOff(0);
  platform::SetColour(15, 0);
  platform::ClearScreen();
  DrawWindow(6, 20, 18, 58, 8, 7, 0, 8, -1, -1, "");
  const std::string texts[4] = {
      "Thank You For Using CANDELA v" + settings.versionText, "Birthday Bulletin Maker",
      "Greetings and Bulletins",
      "CANDELA v" + settings.versionText + " - " + settings.today.todayYear};
  const int rows[4] = {8, 12, 14, 16};
  for (int i = 0; i < 4; ++i) {
    toolkit::PrintAt(rows[i], CentredColumn(39, texts[i]), texts[i], settings.statusAttr);
  }
  toolkit::DelayMs(3000);
  int restore = platform::ReadAttr(20, 1);
  toolkit::WipeScreen(25, 255);
  toolkit::WipeScreen(25, 31);
  toolkit::WipeScreen(25, restore);
  platform::MoveCursor(20, 1);
  platform::ShowCursor(true);
  toolkit::ClearToEnd(1, restore);
  platform::SetColour(15, 0);
  platform::ClearScreen();
}

// A missing environment variable: three beeps, its two texts, a line that
// says what to set, and in a terminal the closing screen (a log gets no
// thank-you for a run that did nothing).
int StartupError(const RunSettings& settings, const std::string& variable, const std::string& first,
                 int firstRow, const std::string& second, int secondRow) {
  for (int i = 0; i < 3; ++i) platform::Beep();
  platform::PutText(firstRow, CentredColumn(40, first), first, 0x4F);
  platform::EchoError(first);
  platform::PutText(secondRow, CentredColumn(40, second), second, 0x4F);
  platform::EchoError(second);
  platform::ReportErrorLater("candela: " + variable + " is not set: " + VariableHint(variable));
  platform::Present();
  if (platform::ScreenIsShown()) ClosingSequence(settings);
  return 1;
}

void StatusScreen(const RunSettings& settings) {
  toolkit::ClockSetup(0, 1, 0, 9, 52, toolkit::MakeAttr(8, 7), 1);
  DrawWindow(7, 16, 19, 64, 8, 7, 0, 8, -1, -1, "");
  DrawWindow(8, 17, 10, 63, 8, 7, 0, 9, -1, -1, "");
  DrawWindow(15, 18, 17, 62, 8, 7, 0, 8, -1, -1, "");
  toolkit::PrintAt(9, 19, settings.today.todayShort, settings.statusAttr);
  std::string title = " CANDELA v" + settings.versionText;
  toolkit::PrintAt(9, CentredColumn(40, title), title, settings.statusAttr);
  toolkit::ClockOnOff(1);
  std::string credit = "Birthday Bulletin Maker " + settings.today.todayYear;
  toolkit::PrintAt(18, CentredColumn(40, credit), credit, settings.statusAttr);
}

void DeleteScratchFile(const RunSettings& settings, const std::string& name) {
  std::string path = settings.programDir + "\\" + name;
  files::DeleteFile(path);  // a missing one is no error, and takes no look first
}

// The coming days, when asked for and there is a bulletin directory to write
// them to; a name that would replace the daily pair stops the run before the scan.
bool StartComingDays(const RunSettings& settings, const Options& options, UpcomingScan& upcoming) {
  if (options.upcomingDays <= 0 || settings.bulletinDir.empty()) return false;
  ComingBulletinNames(settings, options.upcomingName);
  const platform::CalendarDay& day = settings.today.date;
  upcoming = StartUpcomingScan(day.year, day.month, day.day, options.upcomingDays,
                               settings.greetingFilter, &settings.leftOut);
  return true;
}

int RunSequence(RunSettings& settings, ScanOutput& output, const Options& options) {
  if (output.dryRun) AnnounceDryRun();
  SetDateValues(settings, RunDay(options));
  settings.hostDir = EnvironmentValue("GTPATH");
  if (settings.hostDir.empty()) {
    return StartupError(settings, "GTPATH", "  The GTPATH Evironment variable is not SET", 11,
                        "  Place 'SET GTPATH=drive:\\path' in your AUTOEXEC.BAT file", 12);
  }
  settings.programDir = EnvironmentValue("PVKPATH");
  if (settings.programDir.empty()) {
    return StartupError(settings, "PVKPATH", "  The PVKPATH Evironment variable is not SET ", 12,
                        "  Place 'SET PVKPATH=drive:\\path' in your AUTOEXEC.BAT file ", 14);
  }
  // Nothing is read there that another account could have written.
  const std::string exposed = ProgramFilesProblem(settings.programDir);
  if (!exposed.empty()) {
    platform::RestoreTerminal();
    platform::ReportError("candela: " + exposed);
    return 1;
  }
  // One run at a time, from before anything is read or written to the end.
  files::File runLock;
  if (!files::LockDirectory(settings.programDir, runLock)) {
    platform::RestoreTerminal();
    platform::ReportError("candela: another run is using " + files::ShownPath(settings.programDir));
    return 1;
  }
  ReadHostSettings(settings);
  platform::ShowCursor(false);
  platform::ClearScreen();
  ReadConfiguration(settings);
  // A post a killed run left half-made is put back first, in an area that
  // candela.cfg names (a dry run writes nothing: it numbers as if it were).
  JournalGuard journal;
  OpenAreas areas(output.dryRun);
  if (output.dryRun) {
    SeeStoppedPostAsRepaired(areas, settings.programDir, ConfiguredAreas(settings));
  } else {
    std::string repaired = StartPostJournal(settings.programDir, ConfiguredAreas(settings));
    if (!repaired.empty()) platform::ReportErrorLater("candela: " + repaired);
  }
  UpcomingScan upcoming;
  const bool coming = StartComingDays(settings, options, upcoming);
  StatusScreen(settings);
  platform::CheckSignal();
  const NightsDone done =
      MakeNights(settings, areas, options, output, coming ? &upcoming : nullptr);
  if (!output.dryRun) {
    // The scratch files go before the message files are made durable, so
    // that the sync has none of their blocks to write.
    DeleteScratchFile(settings, kBirthdayTableName);
    DeleteScratchFile(settings, kListingReportName);
    FinishPostJournal();
  }
  toolkit::ClockOnOff(0);
  ClosingSequence(settings);
  // Once the screen is given back nothing of it stays: a line says what was done.
  platform::ShowAfterTerminal("candela: " + SummaryLine(done), true);
  if (output.dryRun) ShowBirthdayTable(output);
  if (output.dryRun && coming) ShowComingBirthdays(upcoming);
  return 0;
}

}  // namespace

void SetDateValues(RunSettings& settings, const platform::CalendarDay& day) {
  settings.today = TodayOf(day);
  settings.versionText = kVersionText;
  settings.statusAttr = toolkit::MakeAttr(8, 7);
}

platform::CalendarDay RunDay(const Options& options) {
  if (options.date)
    return platform::CalendarDay{options.date->year, options.date->month, options.date->day};
  const platform::DateTime now = platform::Now();
  return platform::CalendarDay{now.year, now.month, now.day};
}

int RunCandela(const Options& options) {
  platform::InstallSignalHandlers();
  platform::TerminalGuard terminal;
  RunSettings settings;
  ScanOutput output;
  output.dryRun = options.dryRun;
  try {
    ClockGuard clock;
    return RunSequence(settings, output, options);
  } catch (const files::FatalError& error) {
    platform::RestoreTerminal();
    platform::ReportError("candela: " + ProblemText(settings, error));
    return 1;
  } catch (const platform::Interrupted& interrupted) {
    platform::RestoreTerminal();
    const char* name = ::strsignal(interrupted.signal);
    platform::ReportError(std::string("candela: stopped: ") + (name ? name : "signal"));
    return 128 + interrupted.signal;
  } catch (const std::exception& error) {
    // Nothing else is expected; even so the terminal is given back and the
    // run reports why it stopped.
    platform::RestoreTerminal();
    platform::ReportError(std::string("candela: ") + error.what());
    return 1;
  }
}

}  // namespace candela
