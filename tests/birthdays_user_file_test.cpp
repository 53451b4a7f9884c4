/*
 * Checks how a 512-byte user record is turned into text fields and back, and how records are
 * counted and read from the user file. The earlier tests work on bytes in memory: RecordBytes lays
 * them out, and FieldText serves as the reference for LastOfBirthDate, which in turn is the
 * reference for the two quick birthday tests. The later tests write a file into the tree of a
 * UserFileTree and go through open, count, read by record number and close. Opening comes first
 * because it fixes the record count, or throws when the place itself is unusable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "birthdays/user_file.h"
#include "files/errors.h"
#include "files/file.h"
#include "test_support.h"

namespace candela {
namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Built by count and character, because the literal "\0" would turn into an empty string: the
// conversion stops at the first NUL.
const std::string kNul(1, '\0');

std::string Nuls(std::size_t n) {
  return std::string(n, '\0');
}

// A 512-byte record whose bytes outside the fields are '~', so that a field
// read one byte too wide or too far would show it.
struct RecordBytes {
  std::string bytes = std::string(512, '~');
  // Pads the text with a full width of NULs and then cuts it to the width, so the record keeps its
  // 512 bytes whatever the length of the text. At width 4, "100" becomes three digits and a NUL,
  // while "1000" fills the field and leaves no NUL.
  RecordBytes& Put(std::size_t offset, std::size_t width, const std::string& text) {
    std::string field = text + Nuls(width);
    bytes.replace(offset, width, field.substr(0, width));
    return *this;
  }
};

// A record with fixed, ordinary fields, for tests that care only about the name or the birth date.
// The dates fill eight of their nine bytes, so each ends in a NUL.
std::string Record(const std::string& name, const std::string& birth = "19700315") {
  return RecordBytes{}
      .Put(1, 31, name)
      .Put(47, 9, "19960101")
      .Put(104, 31, "Perth")
      .Put(177, 4, "100")
      .Put(368, 9, birth)
      .bytes;
}

// Creates the gt directory but not the user file, so that a test can start from a missing file, a
// file of another case or a directory in its place.
struct UserFileTree {
  TempDir root;
  std::string hostDir;
  UserFileTree() {
    testing_support::PinMoment(1996, 3, 15);
    hostDir = (root / "gt").string();
    std::filesystem::create_directories(root / "gt");
  }
  std::filesystem::path File() const { return root / "gt" / "_user.ctl"; }
};

TEST(UserFile, DecodesTheFiveFieldsAtTheirPlaces) {
  UserRecord record;
  // The date at 202 is a decoy: it belongs to none of the fields checked below, and a date read
  // from there would show as 20000101.
  const std::string bytes = RecordBytes{}
                                .Put(1, 31, "JANE CITIZEN")
                                .Put(47, 9, "19960301")
                                .Put(104, 31, "ALICE SPRINGS")
                                .Put(177, 4, "1000")  // the full width, no NUL
                                .Put(202, 9, "20000101")
                                .Put(368, 9, "19700315")
                                .bytes;
  DecodeUserRecord(bytes.data(), record);
  EXPECT_EQ(record.name, "JANE CITIZEN");
  // The raw name keeps its padding: 12 characters and 19 NULs make up the 31 bytes.
  EXPECT_EQ(record.rawName, "JANE CITIZEN" + Nuls(19));
  EXPECT_EQ(record.activityDate, "19960301");
  EXPECT_EQ(record.city, "ALICE SPRINGS");
  EXPECT_EQ(record.accessLevel, "1000");
  EXPECT_EQ(record.birthDate, "19700315");
}

TEST(UserFile, EncodesTheFiveFieldsAtTheirPlacesAndNulElsewhere) {
  UserRecord record;
  record.name = "JANE CITIZEN" + std::string(25, 'X');  // cut to the field's 31 bytes
  record.activityDate = "19960301";
  record.city = "Oslo  ";  // blanks before the padding stay
  record.accessLevel = "1000";
  record.birthDate = "19700315";
  // Starts from NULs, so a stray byte outside the fields fails the comparison. Only eight bytes of
  // each date are set, which leaves the ninth as its closing NUL.
  std::string expected = Nuls(512);
  expected.replace(1, 31, "JANE CITIZEN" + std::string(19, 'X'));
  expected.replace(47, 8, "19960301");
  expected.replace(104, 6, "Oslo  ");
  expected.replace(177, 4, "1000");
  expected.replace(368, 8, "19700315");
  const std::string bytes = EncodeUserRecord(record);
  EXPECT_EQ(bytes, expected);

  // The way back must cope with a name that fills its field without a NUL. The blanks after Oslo
  // survive because the NUL padding behind them keeps them from being at the end when blanks are
  // trimmed.
  UserRecord decoded;
  DecodeUserRecord(bytes.data(), decoded);
  EXPECT_EQ(decoded.name, "JANE CITIZEN" + std::string(19, 'X'));
  EXPECT_EQ(decoded.activityDate, "19960301");
  EXPECT_EQ(decoded.city, "Oslo  ");
  EXPECT_EQ(decoded.accessLevel, "1000");
  EXPECT_EQ(decoded.birthDate, "19700315");
}

struct FieldCase {
  const char* label;
  std::string field;
  std::string text;
  std::string raw;
};

TEST(UserFile, FieldTextTrimsBlanksThenDropsEveryNul) {
  // The order of the two steps shows in the "NUL shields blanks" case: trimming first leaves NUL,
  // " JO ", NUL, and dropping the NULs then gives " JO ". The other way round it would be "JO".
  // The raw text is what stands after the trimming alone. The literals with \x01 are split because
  // a following B would be read as one more hex digit.
  const FieldCase cases[] = {
      {"all NUL", Nuls(31), "", Nuls(31)},
      {"all blank", std::string(31, ' '), "", ""},
      {"NUL inside", "JO" + kNul + "ANNE" + Nuls(24), "JOANNE", "JO" + kNul + "ANNE" + Nuls(24)},
      {"ANN NUL IE", "ANN" + kNul + "IE" + std::string(25, ' '), "ANNIE", "ANN" + kNul + "IE"},
      {"blanks kept before the padding", "  SMITH  " + Nuls(22), "SMITH  ", "SMITH  " + Nuls(22)},
      {"NUL shields blanks", " " + kNul + " JO " + kNul + std::string(24, ' '), " JO ",
       kNul + " JO " + kNul},
      {"other control bytes stay",
       "A\x01"
       "B\xff" +
           Nuls(27),
       "A\x01"
       "B\xff",
       "A\x01"
       "B\xff" +
           Nuls(27)},
  };
  for (const FieldCase& c : cases) {
    // Both functions are told to read 31 bytes from the pointer, so a shorter case must stop the
    // test before they run.
    ASSERT_EQ(c.field.size(), 31u) << c.label;
    EXPECT_EQ(FieldText(c.field.data(), 31), c.text) << c.label;
    EXPECT_EQ(RawFieldText(c.field.data(), 31), c.raw) << c.label;
  }
  const std::string birth = "19700315" + kNul;
  EXPECT_EQ(FieldText(birth.data(), 9), "19700315");
}

// The scan's birthday test reads the end of the birth date from the bytes;
// it must be what the field rule gives.
TEST(UserFile, LastOfBirthDateIsTheEndOfItsFieldText) {
  // The end is taken after trimming and after dropping NULs, not from fixed bytes. "1970031", NUL,
  // "5" gives 0315, and "197003 5 " gives "03 5" once its last blank is gone.
  const std::string cases[] = {
      "19700315" + kNul,
      "700315" + Nuls(3),
      "1970031" + kNul + "5",
      "1970 315" + kNul,
      "197003 5 ",
      "  03  " + kNul + "  ",
      "19700" + kNul + kNul + "3" + kNul,
      "0315" + std::string(5, ' '),
      " 3" + Nuls(7),
      Nuls(9),
      std::string(9, ' '),
  };
  for (const std::string& field : cases) {
    ASSERT_EQ(field.size(), 9u);
    std::string bytes = RecordBytes{}.Put(368, 9, field).bytes;
    std::string text = FieldText(field.data(), 9);
    char last[4];
    // Taking the smaller of 4 and the size keeps the subtraction from wrapping below zero: a text
    // of "3" starts at 0 and an empty one gives an empty end.
    EXPECT_EQ(LastOfBirthDate(bytes.data(), last),
              text.substr(text.size() - std::min<std::size_t>(4, text.size())))
        << testing::PrintToString(field);
  }
}

// What the check takes for a birth date: eight digits of a real day.
TEST(UserFile, APlausibleBirthDateIsEightDigitsOfARealDay) {
  // Length and digits are not enough: 19000229 fails because 1900 was no leap year, while 20000229
  // passes.
  const struct Case {
    const char* date;
    bool plausible;
  } cases[] = {
      {"19700315", true},  {"20000229", true},  {"19000229", false}, {"19701315", false},
      {"19700300", false}, {"19700431", false}, {"700315", false},   {"197003155", false},
      {"1970-315", false}, {"1970031 ", false}, {"", false},         {"00000000", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PlausibleBirthDate(c.date), c.plausible) << c.date;
}

// The scan's quick test passes over a record only when the full test would.
TEST(UserFile, AQuickNoToTheBirthdayIsOnlyEverRight) {
  // The answer is one-sided. True must be right, while false only means that the full test has to
  // decide, so false is also accepted for dates that are not the birthday: "1970031", NUL, "6"
  // reads as 19700316 and still gets false.
  const struct {
    std::string field;
    bool surelyNot;  // against "0315"
  } cases[] = {
      {"19700316" + kNul, true},
      {"03/16/70" + kNul, true},
      {"19700315" + kNul, false},       // the birthday itself
      {"197 0316" + kNul, true},        // a blank before the last four is no matter
      {"19700 16" + kNul, false},       // a blank among them
      {"1970031" + kNul + "6", false},  // no NUL at the end
      {"197003" + kNul + "1" + kNul, false},
      {"  0315" + Nuls(3), false},
      {Nuls(9), false},
      {std::string(9, ' '), false},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.field.size(), 9u);
    std::string bytes = RecordBytes{}.Put(368, 9, c.field).bytes;
    char last[4];
    const std::string_view end = LastOfBirthDate(bytes.data(), last);
    EXPECT_EQ(BirthDateSurelyDoesNotEndIn(bytes.data(), "0315"), c.surelyNot)
        << testing::PrintToString(c.field);
    if (c.surelyNot) {
      EXPECT_NE(end, "0315") << testing::PrintToString(c.field);
    }
  }
  // 19700316 does not end in 315 either, yet an ending of three characters gets no quick no.
  EXPECT_FALSE(BirthDateSurelyDoesNotEndIn(
      RecordBytes{}.Put(368, 9, "19700316" + kNul).bytes.data(), "315"));
}

// The scan's quicker no, from the last two bytes, is only ever right too: the
// full test compares the last four characters, trimmed.
TEST(UserFile, AQuickNoFromTheLastCharacterIsOnlyEverRight) {
  // Looks at less than the test before it, so the answers differ: "19700 16" is now a sure no,
  // since its last character is 6, but 19700325 is left open because it shares the 5.
  const struct {
    std::string field;
    bool surelyNot;  // against "0315"
  } cases[] = {
      {"19700316" + kNul, true},
      {"19700315" + kNul, false},          // the birthday itself
      {"19700325" + kNul, false},          // the same last character: the tests above decide
      {"1970031 " + kNul, true},           // a trailing blank is trimmed off
      {std::string(8, ' ') + kNul, true},  // an empty text
      {"19700 16" + kNul, true},
      {"1970031" + kNul + kNul, false},  // the last character comes earlier
      {"1970031" + kNul + "6", false},   // no NUL at the end
      {"  0315" + Nuls(3), false},
      {Nuls(9), false},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.field.size(), 9u);
    std::string bytes = RecordBytes{}.Put(368, 9, c.field).bytes;
    char last[4];
    // Blanks are trimmed after the four characters are taken, so "1970031 " gives "031 " and then
    // "031", which cannot equal 0315.
    std::string_view end = LastOfBirthDate(bytes.data(), last);
    while (!end.empty() && end.back() == ' ') end.remove_suffix(1);
    while (!end.empty() && end.front() == ' ') end.remove_prefix(1);
    EXPECT_EQ(BirthDateSurelyDoesNotEndWith(bytes.data(), '5'), c.surelyNot)
        << testing::PrintToString(c.field);
    if (c.surelyNot) {
      EXPECT_NE(end, "0315") << testing::PrintToString(c.field);
    }
  }
}

struct SizeCase {
  std::size_t bytes;
  std::int64_t records;
};

TEST(UserFile, CountsWholeRecordsOnly) {
  // A partial record at the end is not counted: 1600 bytes are three records of 512 and 64 bytes
  // over. An empty file has no records but is still not missing.
  const SizeCase cases[] = {{0, 0},    {511, 0},  {512, 1},  {1023, 1},
                            {1024, 2}, {1536, 3}, {1600, 3}, {2047, 3}};
  for (const SizeCase& c : cases) {
    UserFileTree tree;
    WriteBytes(tree.File(), std::string(c.bytes, 'x'));
    UserFile users;
    OpenUserFile(users, tree.hostDir);
    EXPECT_FALSE(users.missing);
    EXPECT_EQ(UserRecordCount(users), c.records) << c.bytes << " bytes";
    CloseUserFile(users);
  }
}

TEST(UserFile, FileOf1600BytesGivesRecordsTwoAndThree) {
  UserFileTree tree;
  // Records are numbered from 1, so record 2 starts at byte 512 and record 3 at 1024. The 64 bytes
  // of Q belong to no record.
  const std::string before =
      Record("HOST RECORD") + Record("ANN SMITH") + Record("BOB JONES") + std::string(64, 'Q');
  WriteBytes(tree.File(), before);
  UserFile users;
  OpenUserFile(users, tree.hostDir);
  ASSERT_EQ(UserRecordCount(users), 3);
  UserRecord record;
  ReadUserRecord(users, 2, record);
  EXPECT_EQ(record.name, "ANN SMITH");
  EXPECT_EQ(record.city, "Perth");
  EXPECT_EQ(record.birthDate, "19700315");
  ReadUserRecord(users, 3, record);
  EXPECT_EQ(record.name, "BOB JONES");
  EXPECT_EQ(record.accessLevel, "100");
  CloseUserFile(users);
  EXPECT_EQ(ReadBytes(tree.File()), before);  // only read
}

TEST(UserFile, FindsTheFileWhateverTheCaseOfItsName) {
  UserFileTree tree;
  // Written under its own spelling instead of through File(), so on a file system that tells case
  // apart the lower-case name would not find it.
  WriteBytes(tree.root / "gt" / "_USER.CTL", Record("HOST") + Record("UPPER CASE"));
  UserFile users;
  OpenUserFile(users, tree.hostDir);
  ASSERT_EQ(UserRecordCount(users), 2);
  UserRecord record;
  ReadUserRecord(users, 2, record);
  EXPECT_EQ(record.name, "UPPER CASE");
  CloseUserFile(users);
}

TEST(UserFile, MissingFileGivesNoRecordsAndIsNotCreated) {
  UserFileTree tree;
  UserFile users;
  OpenUserFile(users, tree.hostDir);
  EXPECT_TRUE(users.missing);
  EXPECT_EQ(UserRecordCount(users), 0);
  UserRecord record;
  // Filled beforehand so that a read which left the record untouched would be noticed.
  record.name = "stale";
  ReadUserRecord(users, 2, record);
  EXPECT_EQ(record.name, "");
  CloseUserFile(users);
  EXPECT_FALSE(std::filesystem::exists(tree.File()));
  // An empty directory also rules out a file created under some other name.
  EXPECT_TRUE(std::filesystem::is_empty(tree.root / "gt"));
}

TEST(UserFile, MissingDirectoryIsFatal) {
  UserFileTree tree;
  UserFile users;
  // Caught by hand because the words and the path of the error are checked too. Unlike a missing
  // file, a missing directory must not pass as a user file without records.
  try {
    OpenUserFile(users, tree.hostDir + "\\absent");
    ADD_FAILURE() << "no error";
  } catch (const files::FatalError& e) {
    EXPECT_EQ(e.words, "Path not found");
    EXPECT_EQ(e.path, tree.hostDir + "\\absent\\_user.ctl");
  }
  EXPECT_FALSE(std::filesystem::exists(tree.root / "gt" / "absent"));
}

TEST(UserFile, UserFileThatIsADirectoryIsFatal) {
  UserFileTree tree;
  std::filesystem::create_directories(tree.File());
  UserFile users;
  EXPECT_THROW(OpenUserFile(users, tree.hostDir), files::FatalError);
}

TEST(UserFile, ReadsWhatTheHostWroteWhileItHoldsTheFileOpen) {
  UserFileTree tree;
  WriteBytes(tree.File(), Record("HOST") + Record("OLD NAME"));
  // Stays open for reading and writing through the whole test, so opening the user file must not
  // depend on having it alone.
  std::fstream host(tree.File(), std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(host.is_open());
  UserFile users;
  OpenUserFile(users, tree.hostDir);
  // Byte 512 is the start of record 2. The rewrite comes after the open but before the first read,
  // so the read must fetch the bytes from the file rather than from a copy made at open.
  host.seekp(512);
  const std::string rewritten = Record("NEW NAME");
  host.write(rewritten.data(), static_cast<std::streamsize>(rewritten.size()));
  // Without the flush the new bytes could still sit in the stream's buffer, and the read would
  // find OLD NAME.
  host.flush();
  UserRecord record;
  ReadUserRecord(users, 2, record);
  EXPECT_EQ(record.name, "NEW NAME");
  CloseUserFile(users);
}

TEST(UserFile, FileCutShortDuringTheScanReadsTheLostBytesAsNul) {
  UserFileTree tree;
  WriteBytes(tree.File(), Record("HOST") + Record("ANN SMITH") + Record("BOB JONES"));
  UserFile users;
  OpenUserFile(users, tree.hostDir);
  ASSERT_EQ(UserRecordCount(users), 3);  // taken once, at open
  // Leaves 612 bytes, which is record 1 and the first 100 bytes of record 2. The name (from 1) and
  // the activity date (from 47) lie before the cut, the city (from 104) and the later fields
  // behind it.
  std::filesystem::resize_file(tree.File(), 512 + 100);
  UserRecord record;
  ReadUserRecord(users, 2, record);
  EXPECT_EQ(record.name, "ANN SMITH");  // bytes 0-99 are still there
  EXPECT_EQ(record.activityDate, "19960101");
  EXPECT_EQ(record.city, "");
  EXPECT_EQ(record.accessLevel, "");
  EXPECT_EQ(record.birthDate, "");  // so no birthday is found
  // Record 3 would start at byte 1024, wholly past the new end, but it is still within the count
  // taken at open. Reading it must give empty fields rather than an error or what record 2 left
  // behind.
  ReadUserRecord(users, 3, record);
  EXPECT_EQ(record.name, "");
  EXPECT_EQ(record.rawName, Nuls(31));
  EXPECT_EQ(record.birthDate, "");
  CloseUserFile(users);
}

}  // namespace
}  // namespace candela
