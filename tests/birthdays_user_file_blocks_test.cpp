// The user file read many records at a time: every record still comes from
// its own place, in whatever order it is asked for, and a file cut short
// reads as NUL from the cut on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "birthdays/user_file.h"
#include "test_support.h"

namespace candela {
namespace {

using testing_support::TempDir;
using testing_support::WriteBytes;

// Record n: name "USER n" at offset 1, city "CITY n" at 104, birth date
// 1970 + n (mod 50), 03, 15 at 368; NUL elsewhere.
std::string NumberedRecord(int n) {
  std::string record(512, '\0');
  std::string name = "USER " + std::to_string(n);
  std::string city = "CITY " + std::to_string(n);
  std::string birth = std::to_string(1970 + n % 50) + "0315";
  record.replace(1, name.size(), name);
  record.replace(104, city.size(), city);
  record.replace(368, birth.size(), birth);
  return record;
}

struct NumberedFile {
  TempDir root;
  std::string hostDir;
  explicit NumberedFile(int records) {
    testing_support::PinMoment(1996, 3, 15);
    std::filesystem::create_directories(root / "gt");
    hostDir = (root / "gt").string();
    std::string bytes;
    for (int n = 1; n <= records; ++n) bytes += NumberedRecord(n);
    WriteBytes(Path(), bytes);
  }
  std::filesystem::path Path() const { return root / "gt" / "_user.ctl"; }
};

constexpr int kRecords = 3 * kUserRecordsPerRead + 7;

TEST(UserFileBlocks, EveryRecordComesFromItsPlaceInAnyOrder) {
  NumberedFile file(kRecords);
  const int b = kUserRecordsPerRead;
  struct Order {
    const char* label;
    std::vector<int> records;
  } orders[] = {
      {"around the block ends", {2, b, b + 1, b + 2, 2 * b + 1, kRecords - 1, kRecords}},
      {"backwards", {kRecords, kRecords - 1, b + 1, b, 3, 2, 1}},
      {"to and fro", {b + 5, 4, b + 5, kRecords, 2 * b, 2 * b + 1, 1}},
  };
  for (const Order& order : orders) {
    UserFile users;
    OpenUserFile(users, file.hostDir);
    ASSERT_EQ(UserRecordCount(users), kRecords);
    UserRecord record;
    for (int n : order.records) {
      ReadUserRecord(users, n, record);
      EXPECT_EQ(record.name, "USER " + std::to_string(n)) << order.label;
      EXPECT_EQ(record.city, "CITY " + std::to_string(n)) << order.label;
      EXPECT_EQ(record.birthDate, std::to_string(1970 + n % 50) + "0315") << order.label;
    }
    CloseUserFile(users);
  }
}

TEST(UserFileBlocks, WholeScanSeesEachRecordOnce) {
  NumberedFile file(kRecords);
  UserFile users;
  OpenUserFile(users, file.hostDir);
  UserRecord record;
  for (int n = 2; n <= kRecords; ++n) {
    ReadUserRecord(users, n, record);
    ASSERT_EQ(record.name, "USER " + std::to_string(n));
  }
  CloseUserFile(users);
}

TEST(UserFileBlocks, CutInALaterBlockReadsAsNulFromTheCutOn) {
  NumberedFile file(kRecords);
  UserFile users;
  OpenUserFile(users, file.hostDir);
  ASSERT_EQ(UserRecordCount(users), kRecords);  // taken once, at open
  // The host cuts the file in the middle of record cut: its name is still
  // there, its city and birth date are gone.
  const int cut = 2 * kUserRecordsPerRead + 3;
  std::filesystem::resize_file(file.Path(), (cut - 1) * 512 + 100);
  UserRecord record;
  for (int n = 2; n <= kRecords; ++n) {
    ReadUserRecord(users, n, record);
    if (n < cut) {
      ASSERT_EQ(record.name, "USER " + std::to_string(n));
    } else if (n == cut) {
      EXPECT_EQ(record.name, "USER " + std::to_string(n));
      EXPECT_EQ(record.city, "");
      EXPECT_EQ(record.birthDate, "");
    } else {
      // After a record with fields, an empty one leaves nothing of them behind.
      ASSERT_EQ(record.name, "") << n;
      EXPECT_EQ(record.rawName, std::string(31, '\0'));
      EXPECT_EQ(record.city, "");
      EXPECT_EQ(record.accessLevel, "");
      EXPECT_EQ(record.birthDate, "");
    }
  }
  CloseUserFile(users);
}

// The scan's pass over a block never passes a birthday, however its birth
// date is written, wherever in the block it stands, and goes no further than
// the block or the last record asked for.
TEST(UserFileBlocks, ThePassOverStopsAtEveryBirthday) {
  const std::string nul(1, '\0');
  // A birth date passed over, then birth dates of the day written in other ways.
  const std::string passed = "19700316" + nul;
  const std::string stoppers[] = {
      "19700315" + nul,
      "x19700315",  // all nine used: no NUL at the end
      "  0315" + std::string(3, '\0'),
      "1970031" + nul + "5",  // a NUL inside, left out of the text
      "0315" + std::string(5, '\0'),
  };
  const int b = kUserRecordsPerRead;
  for (const std::string& stopper : stoppers) {
    for (int at : {5, 6, b - 1, b, b + 1, b + 2, kRecords}) {
      TempDir root;
      std::filesystem::create_directories(root / "gt");
      std::string bytes;
      for (int n = 1; n <= kRecords; ++n) {
        std::string record(512, '\0');
        record.replace(368, 9, n == at ? stopper : passed);
        bytes += record;
      }
      WriteBytes(root / "gt" / "_user.ctl", bytes);
      UserFile users;
      OpenUserFile(users, (root / "gt").string());
      for (int from : {2, 3, 4, 5, 6, b + 1}) {
        UserRecordBytes(users, from);  // the block in hand holds from
        const std::int64_t blockEnd = users.first + users.held;
        for (std::int64_t last : {std::int64_t{kRecords}, std::int64_t{at}, std::int64_t{at - 1}}) {
          std::int64_t expected = std::min<std::int64_t>(last + 1, blockEnd);
          if (at >= from && at < expected) expected = at;
          EXPECT_EQ(PassOverSurelyNot(users, from, last, "0315"),
                    std::max<std::int64_t>(expected, from))
              << testing::PrintToString(stopper) << " at " << at << " from " << from << " to "
              << last;
        }
      }
      CloseUserFile(users);
    }
  }
}

}  // namespace
}  // namespace candela
