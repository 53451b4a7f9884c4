// The host's message base: the control file's 128-byte header records, the
// names and opening lines of the text files, and where an append begins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/time.h"

namespace candela {

inline constexpr int kHeaderRecordSize = 128;
inline constexpr int kHeaderTextWidth = 31;          // sender, recipient, subject
inline constexpr int kLargestMessageNumber = 32767;  // the number is a signed 16-bit field

// One header record, decoded. Texts are CP437; a text longer than its field is cut.
struct HeaderRecord {
  int number = 0;
  std::string sender;
  std::string recipient;
  std::string subject;
  std::string date;  // "MM-DD-YY", the month's leading zero a blank
  int netNumber = 0;
  std::string time;  // "hh:mm" as PostingTime gives it
  int weekday = 1;   // 1 = Sunday ... 7 = Saturday
  int nodeNumber = 0;
  int flag = 1;
};

// The 128 bytes of a record: 16-bit numbers least significant byte first,
// texts NUL-padded to their fields, zeros in every unused byte. The sender,
// recipient and subject come from outside: a byte below 20h in them is
// written as "?".
std::string EncodeHeaderRecord(const HeaderRecord& record);

// A record's fields as a post has them at hand, nothing copied.
struct HeaderFields {
  int number = 0;
  std::string_view sender;
  std::string_view recipient;
  std::string_view subject;
  std::string_view date;
  int netNumber = 0;
  std::string_view time;
  int weekday = 1;
  int nodeNumber = 0;
  int flag = 1;
};
// The record's 128 bytes, as EncodeHeaderRecord lays them, added to bytes.
void AppendHeaderRecord(std::string& bytes, const HeaderFields& fields);
// Reads a record's fields back; texts end at their first NUL. Missing bytes
// of a short record read as zeros.
HeaderRecord DecodeHeaderRecord(const std::string& bytes);

// What tells two messages apart for a run that asks whether it posted one
// already: the bytes of its header record's sender, recipient, subject and
// date fields, as EncodeHeaderRecord writes them.
std::string HeaderKey(const std::string& sender, const std::string& recipient,
                      const std::string& subject, const std::string& date);
// The same, read from a record's bytes.
std::string_view HeaderKeyOf(std::string_view record);
// The message number of a record's bytes.
int HeaderNumber(std::string_view record);
// Where the date field begins in a key.
inline constexpr std::size_t kDateFieldInKey = 3 * kHeaderTextWidth;
// The day a record's date field names ("MM-DD-YY", a blank for the month's
// leading zero), its century the one that puts it nearest to near; false
// when the field holds no date.
bool HeaderDay(std::string_view record, const platform::CalendarDay& near,
               platform::CalendarDay& day);

// "hh:mm" of a time of day: hour 0 is written 24, a leading zero of the hour
// as a blank (00:07 gives "24:07", 09:05 gives " 9:05").
std::string PostingTime(int hour, int minute);

// The number of records in a control file of this length: length / 128,
// rounded to the nearest whole number, a half to the even one.
std::int64_t RecordCount(std::int64_t length);

// Ten messages to a text file: messages 1-10 are in file 1, 11-20 in file 2.
int TextFileNumber(int messageNumber);
// "00005.MES" for messages 41 to 50.
std::string TextFileName(int messageNumber);
// The place of a message in its text file, 0-9.
int MessageSlot(int messageNumber);
// The line a message's text begins with: 18h, "SOM", the slot digit.
std::string OpeningLine(int messageNumber);

// Paths within an area, built the DOS way.
std::string ControlFilePath(const std::string& area);
std::string TextDirPath(const std::string& area);
std::string TextFilePath(const std::string& area, const std::string& textFileName);

// Where a text appended to a text file begins, told from the file's last
// bytes (its last 128, or all of a shorter one), which end it at length: at
// the first 1Ah among them that nothing but end-of-file padding (1Ah or NUL)
// follows, so that an end mark is written over and another poster's text
// never is; else at the end.
std::int64_t AppendOffset(std::string_view lastBytes, std::int64_t length);

// How many of a control file's last records give the next number.
inline constexpr int kRecordsNumberedFrom = 64;

// The number a new message takes after a control file's last records (whole
// records, at most kRecordsNumberedFrom, the file's last one last): one above
// the highest of them, so that no number there is given again. 0 when none
// can be given: no record, or a last one of zeros alone or numbered below 1.
int NumberAfter(std::string_view lastRecords);

}  // namespace candela
