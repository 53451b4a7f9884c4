// Dates in words and day counts.
#pragma once

#include <cstdint>
#include <string>

namespace candela {

// "Friday, 15th March 1996"; empty for a date that is not valid; years below
// 100 count from 1900; for a year outside 1980-2099 the previous result.
std::string LongDate(int day, int month, int year);

// Days between two dates written DD?MM?YYYY, without sign.
std::uint32_t DaysBetween(const std::string& first, const std::string& second);

}  // namespace candela
