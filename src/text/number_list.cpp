/*
 * Turns numbers and texts into phrases for one line. NumbersText picks the noun by count, then
 * either hands the numbers to NumberListText, which groups them into runs and lets ListText join
 * the pieces, or appends them one by one as given.
 */
#include "text/number_list.h"

#include <algorithm>

namespace candela {

std::string NumberListText(std::vector<int> numbers) {
  // Runs are looked for between neighbours, so the numbers must be in order; a duplicate ends a
  // run.
  std::sort(numbers.begin(), numbers.end());
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    std::string part = "#";
    part += std::to_string(numbers[i]);
    // Two in a row stay single: 13 and 14 give "#13 and #14".
    if (j >= i + 2) {
      part += " to #";
      part += std::to_string(numbers[j]);
      i = j + 1;
    } else {
      ++i;
    }
    parts.push_back(part);
  }
  return ListText(parts);
}

std::string NumbersText(const std::string& one, const std::string& many,
                        const std::vector<int>& numbers, NumberStyle style) {
  std::string text = numbers.size() == 1 ? one : many;
  if (style == NumberStyle::kList) return text + " " + NumberListText(numbers);
  for (int number : numbers) text += " #" + std::to_string(number);
  return text;
}

std::string Plural(long n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string ListText(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

}  // namespace candela
