// The command line in the GNU manner: long options, "--name=value" or
// "--name value", a name shortened to any beginning that only one option
// has, "--" ends the options. Everything is checked here, so that
// a bad command line stops the program before it reads or writes anything.
#include "run/options.h"

#include <string_view>

#include "platform/calendar.h"

namespace candela {

namespace {

constexpr int kFirstOptionYear = 1980;
constexpr int kLastOptionYear = 2099;
constexpr int kMostUpcomingDays = 31;
constexpr int kMostCatchUpDays = 31;

// Each option has a row in the table and a case in Apply, in the order
// --help lists them (getopt_long names the possibilities of an ambiguous
// abbreviation in the table's order).
enum class Option {
  kHelp,
  kVersion,
  kCheck,
  kDryRun,
  kDate,
  kCatchUp,
  kAgain,
  kUpcoming,
  kUpcomingName
};

struct OptionName {
  const char* name;
  Option option;
  bool takesValue;
};

constexpr OptionName kOptionNames[] = {
    {"check", Option::kCheck, false},
    {"dry-run", Option::kDryRun, false},
    {"date", Option::kDate, true},
    {"catch-up", Option::kCatchUp, true},
    {"again", Option::kAgain, false},
    {"upcoming", Option::kUpcoming, true},
    {"upcoming-name", Option::kUpcomingName, true},
    {"help", Option::kHelp, false},
    {"version", Option::kVersion, false},
};

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// YYYY-MM-DD, a real day from 1980-01-01 to 2099-12-31.
bool ParseDate(const std::string& text, OptionDate& date) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  std::string year = text.substr(0, 4), month = text.substr(5, 2), day = text.substr(8, 2);
  if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return false;
  date = OptionDate{std::stoi(year), std::stoi(month), std::stoi(day)};
  if (date.year < kFirstOptionYear || date.year > kLastOptionYear) return false;
  if (date.month < 1 || date.month > 12) return false;
  return platform::IsRealDay(platform::CalendarDay{date.year, date.month, date.day});
}

// 1 to most, digits only.
bool ParseDays(const std::string& text, int most, int& days) {
  if (!AllDigits(text) || text.size() > 4) return false;
  days = std::stoi(text);
  return days >= 1 && days <= most;
}

// A plain DOS file name without its extension: 1 to 8 printable ASCII
// characters, none of them a separator, a dot or a blank.
bool GoodUpcomingName(const std::string& text) {
  if (text.empty() || text.size() > 8) return false;
  for (unsigned char c : text) {
    if (c < 0x21 || c > 0x7E || c == '/' || c == '\\' || c == '.') return false;
  }
  return true;
}

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// Sets what an option asks for, with its value when it takes one; returns
// the reason when the value is not usable.
std::string Apply(Option option, const std::string& value, Options& options) {
  switch (option) {
    case Option::kHelp:
      options.help = true;
      break;
    case Option::kVersion:
      options.version = true;
      break;
    case Option::kCheck:
      options.check = true;
      break;
    case Option::kDryRun:
      options.dryRun = true;
      break;
    case Option::kDate: {
      OptionDate date;
      if (!ParseDate(value, date)) {
        return "invalid date " + Quoted(value) +
               " for --date: give a real day from 1980-01-01 to 2099-12-31 as YYYY-MM-DD";
      }
      options.date = date;
      break;
    }
    case Option::kCatchUp:
      if (!ParseDays(value, kMostCatchUpDays, options.catchUpDays)) {
        return "invalid number of days " + Quoted(value) + " for --catch-up: give 1 to 31";
      }
      break;
    case Option::kAgain:
      options.again = true;
      break;
    case Option::kUpcoming:
      if (!ParseDays(value, kMostUpcomingDays, options.upcomingDays)) {
        return "invalid number of days " + Quoted(value) + " for --upcoming: give 1 to 31";
      }
      break;
    case Option::kUpcomingName:
      if (!GoodUpcomingName(value)) {
        return "invalid name " + Quoted(value) +
               " for --upcoming-name: give 1 to 8 letters, digits or signs, without a dot, "
               "a slash or a blank";
      }
      options.upcomingName = value;
      break;
  }
  return "";
}

// The option that a name given after "--" stands for, as getopt_long finds
// it: the option of exactly that name, else the only one whose name begins
// with it. Otherwise error says why, naming the argument as it was given.
const OptionName* FindOption(const std::string& name, const std::string& argument,
                             std::string& error) {
  std::vector<const OptionName*> begun;
  for (const OptionName& option : kOptionNames) {
    if (name == option.name) return &option;
    if (std::string_view(option.name).starts_with(name)) begun.push_back(&option);
  }
  if (begun.size() == 1) return begun.front();
  if (begun.empty()) {
    error = "unrecognized option " + Quoted(argument);
  } else {
    error = "option " + Quoted(argument) + " is ambiguous; possibilities:";
    for (const OptionName* option : begun) {
      error += " '--";
      error += option->name;
      error += "'";
    }
  }
  return nullptr;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  bool optionsEnded = false;
  bool upcomingNamed = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      // CANDELA works on the board its environment names, never on arguments.
      parsed.error = "unexpected argument " + Quoted(argument);
      return parsed;
    }
    if (argument.rfind("--", 0) != 0) {
      parsed.error = "unrecognized option " + Quoted(argument);
      return parsed;
    }
    std::size_t equals = argument.find('=');
    std::string name =
        argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionName* option = FindOption(name, argument, parsed.error);
    if (!option) return parsed;
    const std::string fullName = std::string("--") + option->name;
    std::string value;
    if (!option->takesValue) {
      if (equals != std::string::npos) {
        parsed.error = "option " + Quoted(fullName) + " doesn't allow an argument";
        return parsed;
      }
    } else if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      parsed.error = "option " + Quoted(fullName) + " requires an argument";
      return parsed;
    }
    if (option->option == Option::kUpcomingName) upcomingNamed = true;
    parsed.error = Apply(option->option, value, options);
    if (!parsed.error.empty()) return parsed;
  }
  if (options.check && options.dryRun) {
    parsed.error = "--check and --dry-run cannot be used together";
  } else if (upcomingNamed && options.upcomingDays == 0) {
    parsed.error = "--upcoming-name needs --upcoming: it names the coming birthdays' bulletin";
  }
  return parsed;
}

}  // namespace candela
