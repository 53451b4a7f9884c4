// Message numbers as a sysop reads them in a line.
#pragma once

#include <string>
#include <vector>

namespace candela {

// "#13", "#13 and #15", "#13 to #15", "#13, #15 and #17 to #20": runs of
// three or more numbers one after another are written as a range.
std::string NumberListText(std::vector<int> numbers);

}  // namespace candela
