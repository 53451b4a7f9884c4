// One user record through the decoder and the scan's per-record work: the
// birthday test, the age, the city, the activity test, the level filter and
// the birthday table's line.
//
// Input: the record's 512 bytes (a shorter input is padded with NUL), then
// the day the scan looks for: day, month, year, filter and the clock's year,
// separated by 1Eh.
#include <cstdint>
#include <string>

#include "birthdays/scan.h"
#include "birthdays/user_file.h"
#include "fuzz_input.h"
#include "platform/controls.h"
#include "platform/cp437.h"
#include "text/daytime.h"
#include "text/mixed.h"

namespace {

using candela::UserRecord;

void CheckField(const std::string& text, std::size_t width) {
  FUZZ_CHECK(text.size() <= width);
  // Blanks are trimmed before the NULs go, so blanks next to a NUL stay.
  FUZZ_CHECK(text.find('\0') == std::string::npos);
}

void CheckOutcome(const UserRecord& user, const candela::ScanDay& today) {
  const candela::RecordOutcome outcome = candela::ExamineRecord(user, today);
  if (!outcome.birthday) {
    FUZZ_CHECK(!outcome.greeted);
    FUZZ_CHECK(outcome.tableLine.empty() && outcome.name.empty());
    return;
  }
  // "  name ... city ... age  level  Y"; as the scratch file and the listing
  // write it, with no byte that could break a line.
  const std::string& line = outcome.tableLine;
  FUZZ_CHECK(line.size() >= 3 && line.compare(0, 2, "  ") == 0);
  FUZZ_CHECK(line.back() == (outcome.greeted ? 'Y' : 'N'));
  for (char c : platform::ControlsAsQuestionMarks(line))
    FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
  FUZZ_CHECK(outcome.name == (outcome.greeted ? fuzzing::Trimmed(user.name) : ""));
}

std::string LastCharacters(const std::string& text, std::size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ResetForTest();
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string bytes = input.substr(0, candela::kUserRecordSize);
  bytes.resize(candela::kUserRecordSize, '\0');
  const auto day = fuzzing::SplitInput(size > bytes.size() ? input.substr(bytes.size()) : "", 5);

  UserRecord user;
  candela::DecodeUserRecord(bytes.data(), user);
  CheckField(user.name, 31);
  CheckField(user.activityDate, 9);
  CheckField(user.city, 31);
  CheckField(user.accessLevel, 4);
  CheckField(user.birthDate, 9);
  FUZZ_CHECK(user.rawName.size() <= 31 && fuzzing::IsTrimmed(user.rawName));

  // Any texts for the day's forms: the scan takes them as they are.
  candela::ScanDay today{fuzzing::TextOf(day[0]) + fuzzing::TextOf(day[1]),
                         fuzzing::TextOf(day[2]) + fuzzing::TextOf(day[1]), fuzzing::TextOf(day[4]),
                         fuzzing::TextOf(day[3])};
  CheckOutcome(user, today);
  // The same record on its own birthday, so that every input reaches the
  // age, city, activity and filter work.
  today.monthDay = LastCharacters(user.birthDate, 4);
  CheckOutcome(user, today);

  for (const std::string& age : {candela::AgeText(today.todayNumber, user.birthDate),
                                 candela::AgeText(user.activityDate, user.birthDate)}) {
    FUZZ_CHECK(age.size() <= 3);
  }
  candela::DaysBetween(user.activityDate, user.birthDate);
  candela::DaysBetween(today.activityText, user.birthDate);
  for (const auto& [text, pattern] :
       {std::pair{today.filter, user.accessLevel}, std::pair{user.name, user.city},
        std::pair{user.city, today.filter}}) {
    const int found = candela::FindPattern(1, text, pattern);
    FUZZ_CHECK(found >= 0 && found <= static_cast<int>(text.size()));
  }
  return 0;
}
