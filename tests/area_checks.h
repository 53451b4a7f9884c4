// What a message reader sees of an area after runs that may have been
// stopped: for the end-to-end tests of posting.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"

namespace testing_support {

inline int NumberAt(const std::string& control, std::size_t record) {
  return static_cast<unsigned char>(control[record * 128 + 1]) |
         (static_cast<unsigned char>(control[record * 128 + 2]) << 8);
}

// The area as a message reader sees it: whole records numbered on without a
// gap from the first, each posted header with its whole text, in its text
// file in number order, and nothing else in the text files.
inline void ExpectWholeArea(const std::filesystem::path& area) {
  std::string control = testing_support::ReadBytes(area / "MESSAGE.CTL");
  ASSERT_EQ(control.size() % 128, 0u) << area;
  std::size_t records = control.size() / 128;
  std::map<int, std::vector<int>> numbersPerFile;
  for (std::size_t r = 1; r < records; ++r) {
    ASSERT_EQ(NumberAt(control, r), NumberAt(control, r - 1) + 1) << area << " record " << r;
    if (r >= 2) numbersPerFile[(NumberAt(control, r) + 9) / 10].push_back(NumberAt(control, r));
  }
  for (const auto& [file, numbers] : numbersPerFile) {
    char name[16];
    std::snprintf(name, sizeof name, "%05d.MES", file);
    std::string text = testing_support::ReadBytes(area / "GTMSGS" / name);
    std::vector<std::string> messages;
    for (std::size_t at = text.find("\x18SOM"); at != std::string::npos;) {
      std::size_t next = text.find("\x18SOM", at + 1);
      messages.push_back(text.substr(at, next == std::string::npos ? next : next - at));
      at = next;
    }
    ASSERT_EQ(messages.size(), numbers.size()) << name;
    EXPECT_EQ(text.find("\x18SOM"), 0u) << name;
    for (std::size_t i = 0; i < messages.size(); ++i) {
      EXPECT_EQ(messages[i][4], static_cast<char>('0' + (numbers[i] - 1) % 10)) << name;
      // A whole text ends with its sign-off line.
      std::size_t signOff = messages[i].rfind("Posted by CANDELA v1.04\xE1 ");
      ASSERT_NE(signOff, std::string::npos) << name << " message " << numbers[i];
      EXPECT_EQ(messages[i].find("\r\n", signOff), messages[i].size() - 2) << name;
    }
    EXPECT_EQ(text.find('\x1a'), std::string::npos) << name;
  }
}

}  // namespace testing_support
