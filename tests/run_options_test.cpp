// The command line: what each argument list gives, and why a bad one is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/options.h"

namespace {

using candela::Options;
using candela::ParseOptions;

// The options as one line, so a table row states them all at once.
std::string Describe(const Options& o) {
  // The parts stand in a fixed order, not in the order of the arguments: "--date=2099-12-31"
  // followed by "--check" still reads "check date=2099-12-31 name=upcoming". Each part before the
  // name ends in a space, so the expected strings must keep that spacing exactly.
  std::string text;
  if (o.help) text += "help ";
  if (o.version) text += "version ";
  if (o.check) text += "check ";
  if (o.dryRun) text += "dry-run ";
  // The date is optional and holds nothing unless --date was given, so it has to be tested before
  // its fields are read.
  if (o.date) {
    // std::to_string adds no leading zeros, so "--date=2024-02-29" has to be expected as
    // "date=2024-2-29".
    text += "date=" + std::to_string(o.date->year) + "-" + std::to_string(o.date->month) + "-" +
            std::to_string(o.date->day) + " ";
  }
  // Zero means the option was not given. It cannot hide a value that was given, because
  // "--catch-up=0" and "--upcoming=0" are refused, as BadArgumentLists checks.
  if (o.catchUpDays != 0) text += "catch-up=" + std::to_string(o.catchUpDays) + " ";
  if (o.again) text += "again ";
  if (o.upcomingDays != 0) text += "upcoming=" + std::to_string(o.upcomingDays) + " ";
  // The name is written even when no argument set it, so a row without --upcoming-name also checks
  // the default, "upcoming". Being last, it takes no space after it.
  text += "name=" + o.upcomingName;
  return text;
}

// The rows sit on the edges of what is accepted: dates from 1980-01-01 to 2099-12-31, leap days in
// 2024 and 2000, 31 days ahead, a name of eight characters. A repeated flag counts once, and of
// two dates the last one stands. --upcoming-name may come before the --upcoming it depends on, so
// that dependency cannot be judged until the whole list has been read.
TEST(Options, GoodArgumentLists) {
  struct Case {
    // The list starts with the first real argument, without a program name in front; an empty list
    // is valid and leaves the defaults.
    std::vector<std::string> arguments;
    // This is the text Describe gives for the row. A new field in Options goes untested here until
    // Describe writes it too.
    std::string options;
  } cases[] = {
      {{}, "name=upcoming"},
      {{"--help"}, "help name=upcoming"},
      {{"--version"}, "version name=upcoming"},
      {{"--check"}, "check name=upcoming"},
      {{"--dry-run", "--dry-run"}, "dry-run name=upcoming"},
      {{"--date=2026-12-20"}, "date=2026-12-20 name=upcoming"},
      {{"--date", "1980-01-01"}, "date=1980-1-1 name=upcoming"},
      {{"--date=2099-12-31", "--check"}, "check date=2099-12-31 name=upcoming"},
      {{"--date=2024-02-29"}, "date=2024-2-29 name=upcoming"},
      {{"--date=2000-02-29"}, "date=2000-2-29 name=upcoming"},
      {{"--date=2026-01-01", "--date=2026-01-02"}, "date=2026-1-2 name=upcoming"},
      {{"--upcoming=7"}, "upcoming=7 name=upcoming"},
      {{"--upcoming", "31", "--upcoming-name", "SOON_1"}, "upcoming=31 name=SOON_1"},
      {{"--upcoming=01", "--upcoming-name=~!@#$%^&"}, "upcoming=1 name=~!@#$%^&"},
      {{"--upcoming-name=later", "--upcoming=3"}, "upcoming=3 name=later"},
      {{"--upcoming=3", "--upcoming-name=ABCDEFGH"}, "upcoming=3 name=ABCDEFGH"},
      {{"--dry-run", "--date=1996-03-12", "--"}, "dry-run date=1996-3-12 name=upcoming"},
      // A value that looks like an option is still the value.
      {{"--upcoming=3", "--upcoming-name", "--x"}, "upcoming=3 name=--x"},
      // A name may be shortened to a beginning that only one option has, as
      // getopt_long takes it; a name that is whole wins over a longer one.
      {{"--dry"}, "dry-run name=upcoming"},
      {{"--da=2026-12-20", "--ch"}, "check date=2026-12-20 name=upcoming"},
      {{"--catch-up=7", "--again"}, "catch-up=7 again name=upcoming"},
      {{"--cat", "31", "--ag"}, "catch-up=31 again name=upcoming"},
      {{"--dat", "2026-12-20"}, "date=2026-12-20 name=upcoming"},
      {{"--h", "--v"}, "help version name=upcoming"},
      {{"--upcoming=7"}, "upcoming=7 name=upcoming"},
      {{"--upcoming", "7", "--upcoming-n=SOON"}, "upcoming=7 name=SOON"},
      {{"--upcoming=7", "--upcoming-=SOON"}, "upcoming=7 name=SOON"},
  };
  for (const Case& c : cases) {
    // Each row is parsed from scratch, so no option carries over from the row before.
    auto parsed = ParseOptions(c.arguments);
    std::string args;
    // The arguments are joined only to label a failure, since the loop would otherwise not say
    // which row broke.
    for (const std::string& a : c.arguments) args += a + " ";
    // An empty error is how ParseOptions reports success. EXPECT rather than ASSERT lets the
    // remaining rows run after one fails.
    EXPECT_EQ(parsed.error, "") << args;
    EXPECT_EQ(Describe(parsed.options), c.options) << args;
  }
}

// Most rows lie just outside a limit that GoodArgumentLists touches from within: 1979-12-31 and
// 2100-01-01, 0 and 32 days, a name of nine characters, 29 February in 1900, which is no leap
// year. An abbreviation is ambiguous when several options begin with it: "--c" fits --check and
// --catch-up, while "--ch" fits --check alone. In "--=x" the name is empty, so every option begins
// with it and all nine are listed, in an order the row fixes.
TEST(Options, BadArgumentLists) {
  struct Case {
    // An empty string is an argument in its own right and is refused as unexpected, unlike an
    // empty list, which is valid.
    std::vector<std::string> arguments;
    // The reason, up to a colon that starts its explanation, or the whole
    // error when it holds such a colon itself.
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--bogus=1"}, "unrecognized option '--bogus=1'"},
      {{"--Check"}, "unrecognized option '--Check'"},
      {{"--dry-runs"}, "unrecognized option '--dry-runs'"},
      {{"--checks=1"}, "unrecognized option '--checks=1'"},
      {{"-h"}, "unrecognized option '-h'"},
      {{"board"}, "unexpected argument 'board'"},
      {{"--check", "board"}, "unexpected argument 'board'"},
      {{"-"}, "unexpected argument '-'"},
      {{""}, "unexpected argument ''"},
      {{"--", "--check"}, "unexpected argument '--check'"},
      {{"--check=yes"}, "option '--check' doesn't allow an argument"},
      {{"--help="}, "option '--help' doesn't allow an argument"},
      {{"--date"}, "option '--date' requires an argument"},
      {{"--check", "--upcoming"}, "option '--upcoming' requires an argument"},
      {{"--date="}, "invalid date '' for --date"},
      {{"--date=2026-02-29"}, "invalid date '2026-02-29' for --date"},
      {{"--date=1900-02-29"}, "invalid date '1900-02-29' for --date"},
      {{"--date=2026-04-31"}, "invalid date '2026-04-31' for --date"},
      {{"--date=2026-13-01"}, "invalid date '2026-13-01' for --date"},
      {{"--date=2026-00-10"}, "invalid date '2026-00-10' for --date"},
      {{"--date=2026-01-00"}, "invalid date '2026-01-00' for --date"},
      {{"--date=1979-12-31"}, "invalid date '1979-12-31' for --date"},
      {{"--date=2100-01-01"}, "invalid date '2100-01-01' for --date"},
      {{"--date=2026-4-1"}, "invalid date '2026-4-1' for --date"},
      {{"--date=20261220"}, "invalid date '20261220' for --date"},
      {{"--date", "2026-12-2x"}, "invalid date '2026-12-2x' for --date"},
      {{"--date=+026-12-20"}, "invalid date '+026-12-20' for --date"},
      {{"--date=2026-12-20 "}, "invalid date '2026-12-20 ' for --date"},
      {{"--upcoming=0"}, "invalid number of days '0' for --upcoming"},
      {{"--catch-up=0"}, "invalid number of days '0' for --catch-up"},
      {{"--catch-up=32"}, "invalid number of days '32' for --catch-up"},
      {{"--catch-up"}, "option '--catch-up' requires an argument"},
      {{"--again=yes"}, "option '--again' doesn't allow an argument"},
      {{"--c"}, "option '--c' is ambiguous; possibilities: '--check' '--catch-up'"},
      {{"--upcoming=32"}, "invalid number of days '32' for --upcoming"},
      {{"--upcoming=-1"}, "invalid number of days '-1' for --upcoming"},
      {{"--upcoming=7d"}, "invalid number of days '7d' for --upcoming"},
      {{"--upcoming="}, "invalid number of days '' for --upcoming"},
      {{"--upcoming=99999999999"}, "invalid number of days '99999999999' for --upcoming"},
      {{"--upcoming-name="}, "invalid name '' for --upcoming-name"},
      {{"--upcoming-name=ninechars"}, "invalid name 'ninechars' for --upcoming-name"},
      {{"--upcoming-name=a.b"}, "invalid name 'a.b' for --upcoming-name"},
      {{"--upcoming-name=a/b"}, "invalid name 'a/b' for --upcoming-name"},
      {{"--upcoming-name=a\\b"}, "invalid name 'a\\b' for --upcoming-name"},
      {{"--upcoming-name=a b"}, "invalid name 'a b' for --upcoming-name"},
      {{"--upcoming-name=a\x01"}, "invalid name 'a\x01' for --upcoming-name"},
      {{"--upcoming-name=a\x7F"}, "invalid name 'a\x7F' for --upcoming-name"},
      {{"--upcoming-name=caf\xC3\xA9"}, "invalid name 'caf\xC3\xA9' for --upcoming-name"},
      {{"--check", "--dry-run"}, "--check and --dry-run cannot be used together"},
      {{"--ch", "--dr"}, "--check and --dry-run cannot be used together"},
      // An abbreviation that more than one option begins with.
      {{"--up=3"}, "option '--up=3' is ambiguous; possibilities: '--upcoming' '--upcoming-name'"},
      {{"--up"}, "option '--up' is ambiguous; possibilities: '--upcoming' '--upcoming-name'"},
      {{"--upc", "7"},
       "option '--upc' is ambiguous; possibilities: '--upcoming' '--upcoming-name'"},
      {{"--d"}, "option '--d' is ambiguous; possibilities: '--dry-run' '--date'"},
      {{"--=x"},
       "option '--=x' is ambiguous; possibilities: '--check' '--dry-run' '--date' '--catch-up' "
       "'--again' '--upcoming' "
       "'--upcoming-name' '--help' '--version'"},
      // An abbreviation's errors name the option in full.
      {{"--che=yes"}, "option '--check' doesn't allow an argument"},
      {{"--dry="}, "option '--dry-run' doesn't allow an argument"},
      {{"--da"}, "option '--date' requires an argument"},
      {{"--upcoming-n"}, "option '--upcoming-name' requires an argument"},
      {{"--da=2026-02-30"}, "invalid date '2026-02-30' for --date"},
      {{"--upcoming-=a.b", "--upcoming=7"}, "invalid name 'a.b' for --upcoming-name"},
      // The coming bulletin's name without the coming bulletin.
      {{"--upcoming-name=later"}, "--upcoming-name needs --upcoming"},
      {{"--check", "--upcoming-name", "SOON"}, "--upcoming-name needs --upcoming"},
      {{"--upcoming-n=later", "--dry-run"}, "--upcoming-name needs --upcoming"},
  };
  for (const Case& c : cases) {
    // Only the error is looked at below; these rows say nothing about what the options hold after
    // a refusal.
    auto parsed = ParseOptions(c.arguments);
    std::string args;
    for (const std::string& a : c.arguments) args += a + " ";
    // The expected text decides how much is compared. "invalid date '' for --date" holds no ": ",
    // so the parser's error is cut at its first ": " and the wording after it may change freely.
    // The ambiguity rows hold ": " after "possibilities", so there the whole list must match. An
    // error without ": " stays whole, because find then gives npos and substr takes everything. A
    // new reason that contains ": " is therefore compared in full.
    std::string reason = c.error.find(": ") == std::string::npos
                             ? parsed.error.substr(0, parsed.error.find(": "))
                             : parsed.error;
    // A bad list that was accepted by mistake fails here as well: its error is empty, and no row
    // expects an empty reason.
    EXPECT_EQ(reason, c.error) << args;
  }
}

}  // namespace
