// Dates in words and day counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace candela {

// "Friday, 15th March 1996"; empty for a date that is not valid; years below
// 100 count from 1900. For a year outside 1980-2099 the result of the last
// call whose year was in range (the empty text before any, and after a call
// whose date was not valid).
std::string LongDate(int day, int month, int year);

// Days between two dates written DD?MM?YYYY, without sign: day from
// characters 1-2, month from 4-5, year from the last four.
std::uint32_t DaysBetween(const std::string& first, const std::string& second);
// The day number that DaysBetween counts from, for a date written as above:
// a scan works out today's once and counts from it to every record's date.
std::int32_t DayNumberOf(std::string_view date);
// Days between two day numbers, without sign.
std::uint32_t DaysBetween(std::int32_t first, std::int32_t second);

}  // namespace candela
