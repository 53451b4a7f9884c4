// The birthday scan and the message date.
#pragma once

#include <string>

#include "run/candela.h"

namespace candela {

struct MessageDateText {
  std::string dateText;  // " 3-05-96"
  char weekdayCode = 1;  // 1 = Sunday ... 7 = Saturday
};

MessageDateText MessageDate();

// Reads the user file, writes the listing report and the birthday table, and
// posts a greeting to every greeted user.
void ScanBirthdays(RunSettings& settings, const std::string& greetingArea,
                   const std::string& sender, const std::string& filter, const std::string& day,
                   const std::string& month, const std::string& year);

// The age text of a birth date on a day given as YYYYMMDD.
std::string AgeText(const std::string& todayNumber, const std::string& birthDate);

}  // namespace candela
