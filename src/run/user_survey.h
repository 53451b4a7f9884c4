// The check's one pass over the user file: today's birthdays and greetings
// decided as the scan decides them, and what shows whether the file, the
// filter and candela.skip fit each other.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "run/candela.h"

namespace candela {

struct UserSurvey {
  std::string path;      // as the host has it
  bool missing = false;  // no user file: nobody is examined
  std::int64_t length = 0;
  std::int64_t records = 0;  // user records, the host's first one not counted
  std::int64_t birthdays = 0;
  std::int64_t greetings = 0;
  std::int64_t leftOutToday = 0;  // birthday users whom candela.skip keeps from a greeting
  std::int64_t plausibleBirthDates = 0;
  std::vector<std::string> levels;     // the distinct access levels, trimmed, in file order
  std::set<std::string> leftOutUsers;  // the NameKeys of the left-out names that are users
};

// Reads the user file in hostDir as the scan of settings.today would.
// Throws the files::FatalError a run would meet.
UserSurvey SurveyUsers(const RunSettings& settings);

// "<path>: 3 user records, 2 birthdays today, 1 user to greet".
std::string UserFileLine(const UserSurvey& survey);

// The warnings of a user file of another shape than the host's: a length
// that is not a whole number of records, none at all, no plausible birth date.
std::vector<std::string> UserFileWarnings(const UserSurvey& survey);

// The access levels of the user file that the filter greets, decided by the
// run's own rule, and those it does not: "10, 20, 30, 0, 2 of the levels in
// the user file (not 50, 99)".
std::string GreetedLevels(const UserSurvey& survey, const std::string& filter);

// What candela.skip holds: "<path>: 3 names, 2 of them users of the user
// file; 1 birthday today not greeted".
// Without a survey (the user file could not be read), only the count.
std::string LeftOutLine(const RunSettings& settings, const UserSurvey* survey);
// A warning for each name of candela.skip that is no user's.
std::vector<std::string> LeftOutWarnings(const RunSettings& settings, const UserSurvey& survey);

}  // namespace candela
