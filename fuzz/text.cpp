// The text helpers on arbitrary texts and numbers: FindPattern, ProperCase,
// CentreText, AgeText, LongDate and DaysBetween.
//
// Input, parts separated by 1Eh: start, text, pattern, width, day, month,
// year, and the two numbers of an age. A number part is either decimal
// ("-3") or up to four bytes of a binary int.
#include <cstdint>
#include <string>

#include "birthdays/scan.h"
#include "fuzz_input.h"
#include "platform/controls.h"
#include "text/centre.h"
#include "text/daytime.h"
#include "text/mixed.h"

namespace {

// Widths beyond any text the fuzzer makes are brought down, so that the
// exact-width result stays small enough to check.
constexpr int kLargestWidth = 1 << 16;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string text) {
  for (char& c : text) c = Lower(c);
  return text;
}

void CheckFindPattern(int start, const std::string& text, const std::string& pattern) {
  const int found = candela::FindPattern(start, text, pattern);
  if (found == 0) return;
  FUZZ_CHECK(found >= 1 && found >= start && found <= static_cast<int>(text.size()));
  // A pattern without wildcards or quotes matches only itself.
  if (pattern.find_first_of("?#!\\") == std::string::npos)
    FUZZ_CHECK(text.compare(static_cast<std::size_t>(found) - 1, pattern.size(), pattern) == 0);
}

void CheckCentreText(const std::string& text, int width) {
  const std::string line = candela::CentreText(text, width);
  if (width <= 0) {
    FUZZ_CHECK(line.empty());
    return;
  }
  const std::size_t field = static_cast<std::size_t>(width);
  FUZZ_CHECK(line.size() == field);
  if (text.size() >= field) {
    FUZZ_CHECK(line == text.substr(0, field));
  } else {
    const std::size_t before = (field - text.size()) / 2;
    FUZZ_CHECK(line.compare(before, text.size(), text) == 0);
    FUZZ_CHECK(line.substr(0, before) == std::string(before, ' '));
    const std::size_t after = field - before - text.size();
    FUZZ_CHECK(after == before || after == before + 1);
    FUZZ_CHECK(line.substr(before + text.size()) == std::string(after, ' '));
  }
}

// The last result whose year was in range, as LongDate keeps it.
std::string previousLongDate;

void CheckLongDate(int day, int month, int year) {
  const std::string date = candela::LongDate(day, month, year);
  const int fullYear = year < 100 ? year + 1900 : year;
  if (fullYear < 1980 || fullYear >= 2100) {
    FUZZ_CHECK(date == previousLongDate);
    return;
  }
  previousLongDate = date;
  if (date.empty()) return;
  const std::string tail = " " + std::to_string(fullYear);
  FUZZ_CHECK(date.size() > tail.size() &&
             date.compare(date.size() - tail.size(), tail.size(), tail) == 0);
  FUZZ_CHECK(date.find(", " + std::to_string(day)) != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ResetForTest();
  const auto parts = fuzzing::SplitInput(std::string(reinterpret_cast<const char*>(data), size), 9);
  const int start = fuzzing::IntOf(parts[0]);
  const std::string text = fuzzing::TextOf(parts[1]);
  const std::string pattern = fuzzing::TextOf(parts[2]);
  int width = fuzzing::IntOf(parts[3]);
  if (width > kLargestWidth) width %= kLargestWidth;

  CheckFindPattern(start, text, pattern);
  CheckFindPattern(1, pattern, text);

  const std::string proper = candela::ProperCase(text);
  FUZZ_CHECK(Lowered(proper) == Lowered(fuzzing::Trimmed(text)));

  CheckCentreText(text, width);
  CheckCentreText(proper, width);

  const std::string age = candela::AgeText(fuzzing::TextOf(parts[7]), fuzzing::TextOf(parts[8]));
  FUZZ_CHECK(age.size() <= 3);

  CheckLongDate(fuzzing::IntOf(parts[4]), fuzzing::IntOf(parts[5]), fuzzing::IntOf(parts[6]));
  candela::DaysBetween(text, pattern);
  return 0;
}
