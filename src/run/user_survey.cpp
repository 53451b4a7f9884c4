/*
 * Reads the user file once and turns what it finds into report lines and warnings. SurveyUsers
 * does the reading and fills a UserSurvey. The functions after it work from that result and the
 * settings without opening the file again, so the survey has to come first. The missing flag is
 * tested before the counts are used, because a missing file leaves them at zero. Names are
 * compared through NameKey both when the survey collects them and when they are looked up.
 */
#include "run/user_survey.h"

#include <algorithm>
#include <unordered_set>

#include "birthdays/greeting_rule.h"
#include "birthdays/left_out.h"
#include "birthdays/scan.h"
#include "birthdays/user_file.h"
#include "files/dos_path.h"
#include "platform/cp437.h"
#include "run/config.h"
#include "text/number_list.h"
#include "text/trim.h"

namespace candela {

namespace {

long Long(std::int64_t n) {
  return static_cast<long>(n);
}

// Levels as a sysop reads them: numbers in their order, then any others.
bool LevelBefore(const std::string& a, const std::string& b) {
  auto number = [](const std::string& text) {
    // An empty level is not a number, so it sorts among the others, ahead of any text.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  };
  if (number(a) != number(b)) return number(a);
  // The shorter number comes first, which puts "9" before "10" although plain text order would
  // reverse them. Equal lengths can then be compared as text.
  if (number(a) && a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// So many levels are shown, the rest counted.
constexpr std::size_t kLevelsShown = 24;

// Converts to UTF-8 only here, for display; sorting and filter matching work on the levels as
// read. With 30 levels, 24 are listed and the text ends in "6 more".
std::string Levels(const std::vector<std::string>& levels) {
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < levels.size() && i < kLevelsShown; ++i)
    shown.push_back(levels[i].empty() ? "(blank)" : platform::Cp437ToUtf8(levels[i]));
  if (levels.size() > kLevelsShown)
    shown.push_back(std::to_string(levels.size() - kLevelsShown) + " more");
  std::string text;
  for (const std::string& level : shown) text += (text.empty() ? "" : ", ") + level;
  return text;
}

}  // namespace

UserSurvey SurveyUsers(const RunSettings& settings) {
  UserSurvey survey;
  UserFile users;
  OpenUserFile(users, settings.hostDir);
  survey.path = files::HostPath(settings.hostDir + "\\_user.ctl");
  survey.missing = users.missing;
  if (users.missing) return survey;
  survey.length = users.length;
  const std::int64_t last = UserRecordCount(users);
  // Built once, so every record is judged against the same day, filter and left-out list.
  const ScanDay today = ScanDayOf(settings.today, settings.greetingFilter, &settings.leftOut);
  std::unordered_set<std::string> levels;
  UserRecord record;
  // Record 1 is the host's own, so users start at 2; a file of one record or none skips the loop.
  for (std::int64_t r = 2; r <= last; ++r) {
    ReadUserRecord(users, r, record);
    const RecordOutcome outcome = ExamineRecord(record, today);
    // These tests are independent: one record can add to several counts.
    if (outcome.birthday) ++survey.birthdays;
    if (outcome.greeted) ++survey.greetings;
    if (outcome.leftOut) ++survey.leftOutToday;
    if (PlausibleBirthDate(record.birthDate)) ++survey.plausibleBirthDates;
    std::string level = Trim(record.accessLevel);
    // The set detects repeats while the vector keeps the order of first appearance. insert copies
    // the level, so it can still be moved afterwards.
    if (levels.insert(level).second) survey.levels.push_back(std::move(level));
    // Storing keys in a set means two users with the same left-out name leave one entry.
    if (IsLeftOut(settings.leftOut, record.name)) survey.leftOutUsers.insert(NameKey(record.name));
  }
  survey.records = last > 1 ? last - 1 : 0;
  CloseUserFile(users);
  return survey;
}

std::string UserFileLine(const UserSurvey& survey) {
  if (survey.missing) return survey.path + " is not there: nobody is examined";
  std::string found =
      survey.path + ": " + Plural(Long(survey.records), "user record", "user records");
  const std::int64_t rest = survey.length % kUserRecordSize;
  if (rest != 0) {
    found += " and " + Plural(Long(rest), "byte", "bytes") +
             " at its end that make no whole record (not read)";
  }
  return found + ", " + Plural(Long(survey.birthdays), "birthday", "birthdays") + " today, " +
         Plural(Long(survey.greetings), "user", "users") + " to greet";
}

std::vector<std::string> UserFileWarnings(const UserSurvey& survey) {
  std::vector<std::string> warnings;
  if (survey.missing) return warnings;
  // Returns at once, since an empty file would otherwise also draw the warning about having no
  // user record.
  if (survey.length == 0) {
    warnings.push_back(survey.path + " is empty: nobody is examined");
    return warnings;
  }
  const std::int64_t whole = survey.length / kUserRecordSize;
  const std::int64_t rest = survey.length % kUserRecordSize;
  if (rest != 0) {
    warnings.push_back(survey.path + " holds " + Plural(Long(whole), "record", "records") +
                       " and " + Plural(Long(rest), "byte", "bytes") +
                       ": its length is no whole number of " + std::to_string(kUserRecordSize) +
                       "-byte records (a user file of another host version?)");
  }
  // A length warning may already stand beside this one. The birth date check needs at least one
  // user record, and a single plausible date is enough to silence it.
  if (survey.records == 0) {
    warnings.push_back(survey.path + " holds no user record after the host's first: nobody is " +
                       "examined");
  } else if (survey.plausibleBirthDates == 0) {
    warnings.push_back("no record of " + survey.path +
                       " has a plausible birth date (8 digits, YYYYMMDD, of a real day): no " +
                       "birthday will be found (a user file of another host version?)");
  }
  return warnings;
}

std::string GreetedLevels(const UserSurvey& survey, const std::string& filter) {
  std::vector<std::string> levels = survey.levels;
  std::sort(levels.begin(), levels.end(), LevelBefore);
  std::vector<std::string> greeted, notGreeted;
  for (const std::string& level : levels)
    (LevelMatches(filter, level) ? greeted : notGreeted).push_back(level);
  // Tested first: with no levels notGreeted is empty too, and the next line would claim that every
  // level is greeted.
  if (levels.empty()) return "none: the user file holds no user record";
  if (notGreeted.empty()) return Levels(greeted) + ": every level in the user file";
  if (greeted.empty())
    return "none of the levels in the user file (not " + Levels(notGreeted) + ")";
  return Levels(greeted) + " of the levels in the user file (not " + Levels(notGreeted) + ")";
}

std::string LeftOutLine(const RunSettings& settings, const UserSurvey* read) {
  const std::vector<LeftOut::Name>& names = settings.leftOut.names;
  std::string line = files::HostPath(settings.programDir + "\\" + kLeftOutFileName) + ": " +
                     Plural(Long(names.size()), "name", "names");
  if (names.empty()) return line + ": nobody is left out";
  if (read == nullptr || read->missing) return line;
  const UserSurvey& survey = *read;
  long users = 0;
  // Counts names of the list, not user records: a name borne by two users adds one, and a name
  // listed twice adds two.
  for (const LeftOut::Name& name : names) users += survey.leftOutUsers.count(NameKey(name.text));
  if (names.size() == 1) {
    line += users == 1 ? ", a user of the user file" : ", no user of the user file";
  } else {
    line += ", " + (users == 0 ? std::string("none") : std::to_string(users)) +
            " of them users of the user file";
  }
  // Unlike the number above, this one counts records.
  if (survey.leftOutToday > 0) {
    line += "; " + std::to_string(survey.leftOutToday) +
            (survey.leftOutToday == 1 ? " has a birthday today and is not greeted"
                                      : " have a birthday today and are not greeted");
  }
  return line;
}

std::vector<std::string> LeftOutWarnings(const RunSettings& settings, const UserSurvey& survey) {
  std::vector<std::string> warnings;
  if (survey.missing) return warnings;
  for (const LeftOut::Name& name : settings.leftOut.names) {
    // Each listed name without a match gets its own warning, with its line number so that the
    // entry can be found.
    if (survey.leftOutUsers.count(NameKey(name.text)) == 0) {
      warnings.push_back(kLeftOutFileName + " line " + std::to_string(name.line) + ": no user is " +
                         "named \"" + platform::Cp437ToUtf8(name.text) + "\"");
    }
  }
  return warnings;
}

}  // namespace candela
