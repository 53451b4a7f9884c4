// Message numbers, counts and lists as a sysop reads them in a line.
#pragma once

#include <string>
#include <vector>

namespace candela {

// "#13", "#13 and #15", "#13 to #15", "#13, #15 and #17 to #20": runs of
// three or more numbers one after another are written as a range.
std::string NumberListText(std::vector<int> numbers);

// How NumbersText writes its numbers.
enum class NumberStyle {
  kList,    // as NumberListText: "#13, #15 and #17 to #20"
  kSpaced,  // in the order given, a blank between: "#13 #15 #17 #18"
};

// Numbers after their noun, the noun one or many as their count asks:
// "greeting #13", "greetings #13 to #15", "listing #4".
std::string NumbersText(const std::string& one, const std::string& many,
                        const std::vector<int>& numbers, NumberStyle style = NumberStyle::kList);

// A count and its noun: "1 line", "3 lines".
std::string Plural(long n, const std::string& one, const std::string& many);

// Texts joined as a sysop reads a list: "a", "a and b", "a, b and c".
std::string ListText(const std::vector<std::string>& items);

}  // namespace candela
