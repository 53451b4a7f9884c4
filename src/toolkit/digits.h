// A number as two digits, as dates and times of day are written.
#pragma once

#include <string>

namespace toolkit {

// The last two decimal digits of a number from 0 on, a leading zero kept: 5 gives "05".
inline std::string TwoDigits(int n) {
  return std::string(1, static_cast<char>('0' + (n / 10) % 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace toolkit
