// The command line in the GNU manner: long options, "--name=value" or
// "--name value", "--" ends the options. Everything is checked here, so that
// a bad command line stops the program before it reads or writes anything.
#include "run/options.h"

#include "platform/calendar.h"

namespace candela {

namespace {

constexpr int kFirstOptionYear = 1980;
constexpr int kLastOptionYear = 2099;
constexpr int kMostUpcomingDays = 31;

enum class Takes { kNothing, kValue };

struct OptionName {
  const char* name;
  Takes takes;
};

constexpr OptionName kOptionNames[] = {
    {"help", Takes::kNothing},        {"version", Takes::kNothing}, {"check", Takes::kNothing},
    {"dry-run", Takes::kNothing},     {"date", Takes::kValue},      {"upcoming", Takes::kValue},
    {"upcoming-name", Takes::kValue},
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

// 1 to 31, digits only.
bool ParseUpcomingDays(const std::string& text, int& days) {
  if (!AllDigits(text) || text.size() > 4) return false;
  days = std::stoi(text);
  return days >= 1 && days <= kMostUpcomingDays;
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

// Takes the value of an option that has one; returns the reason when the
// value is not usable.
std::string TakeValue(const std::string& name, const std::string& value, Options& options) {
  if (name == "date") {
    OptionDate date;
    if (!ParseDate(value, date)) {
      return "invalid date " + Quoted(value) +
             " for --date: give a real day from 1980-01-01 to 2099-12-31 as YYYY-MM-DD";
    }
    options.date = date;
  } else if (name == "upcoming") {
    if (!ParseUpcomingDays(value, options.upcomingDays)) {
      return "invalid number of days " + Quoted(value) + " for --upcoming: give 1 to 31";
    }
  } else if (name == "upcoming-name") {
    if (!GoodUpcomingName(value)) {
      return "invalid name " + Quoted(value) +
             " for --upcoming-name: give 1 to 8 letters, digits or signs, without a dot, "
             "a slash or a blank";
    }
    options.upcomingName = value;
  }
  return "";
}

void SetFlag(const std::string& name, Options& options) {
  if (name == "help") options.help = true;
  if (name == "version") options.version = true;
  if (name == "check") options.check = true;
  if (name == "dry-run") options.dryRun = true;
}

const OptionName* FindOption(const std::string& name) {
  for (const OptionName& option : kOptionNames) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  bool optionsEnded = false;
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
    const OptionName* option = FindOption(name);
    if (!option) {
      parsed.error = "unrecognized option " + Quoted(argument);
      return parsed;
    }
    if (option->takes == Takes::kNothing) {
      if (equals != std::string::npos) {
        parsed.error = "option " + Quoted("--" + name) + " doesn't allow an argument";
        return parsed;
      }
      SetFlag(name, options);
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      parsed.error = "option " + Quoted("--" + name) + " requires an argument";
      return parsed;
    }
    parsed.error = TakeValue(name, value, options);
    if (!parsed.error.empty()) return parsed;
  }
  if (options.check && options.dryRun) {
    parsed.error = "--check and --dry-run cannot be used together";
  }
  return parsed;
}

}  // namespace candela
