// Posting a message into an area whose control file and text file hold
// anything at all. A FatalError is a fair outcome; afterwards the control
// file has grown by exactly one header record whose text is in its text
// file, or both files are byte for byte as before.
//
// Input, parts separated by 1Eh: MESSAGE.CTL, the text file the new message
// belongs in, recipient, sender, subject, date text, address text, board
// name, the birthday table's lines (as the scan keeps them for the listing),
// and option bytes: what to do (bit 0 set: post the listing, not a greeting;
// bits 1, 2, 3 set: no control file, no text file, no table lines; bits 4,
// 5, 6 set: the control file, the text directory, the text file named in the
// other letter case), the weekday code, the flag, the hour and the minute.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "files/dos_path.h"
#include "files/errors.h"
#include "files/file.h"
#include "fuzz_input.h"
#include "messages/open_area.h"
#include "messages/posting.h"
#include "messages/texts.h"
#include "platform/controls.h"
#include "run/candela.h"

namespace {

namespace fs = std::filesystem;
using fuzzing::Part;

constexpr std::size_t kRecord = 128;

unsigned char Byte(const std::string& text, std::size_t at) {
  return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
}

// The control file's record count: its length in records, rounded to the
// nearest, a half to the even one.
std::size_t Records(std::size_t length) {
  std::size_t whole = length / kRecord, rest = length % kRecord;
  return rest > kRecord / 2 || (rest == kRecord / 2 && whole % 2 == 1) ? whole + 1 : whole;
}

// The signed 16-bit message number of the record at index; missing bytes are zeros.
int NumberAt(const std::string& control, std::size_t index) {
  const std::size_t at = index * kRecord + 1;
  return static_cast<std::int16_t>(Byte(control, at) | Byte(control, at + 1) << 8);
}

std::string TextFileOf(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%05d.MES", (number + 9) / 10);
  return name;
}

std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// A header text field: the text cut to its width, NUL-padded.
std::string Field(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, '\0');
  return field;
}

// A text as a header field holds it: every byte below 20h as "?".
std::string Shown(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return text;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ResetForTest();
  files::ForgetLookups();
  const auto parts =
      fuzzing::SplitInput(std::string(reinterpret_cast<const char*>(data), size), 10);
  const std::string options = fuzzing::TextOf(parts[9]);
  const unsigned char what = Byte(options, 0);
  const bool listing = what & 1;
  const Part control = what & 2 ? std::nullopt : Part(fuzzing::TextOf(parts[0]));
  const Part text = what & 4 ? std::nullopt : Part(fuzzing::TextOf(parts[1]));
  const Part table = what & 8 ? std::nullopt : Part(fuzzing::TextOf(parts[8]));
  const std::string recipient = fuzzing::TextOf(parts[2]);
  const std::string sender = fuzzing::TextOf(parts[3]);
  const std::string subject = fuzzing::TextOf(parts[4]);
  platform::TheControls().fixedNow =
      platform::DateTime{1996, 3, 15, Byte(options, 3) % 24, Byte(options, 4) % 60, 0, 5};

  // What must happen, worked out from the formats alone.
  std::string expectedError;
  int number = 0;
  bool numbered = false;  // the last record gives a number: not zeros alone, numbered 1 or more
  if (control && Records(control->size()) > 0) {
    // One above the highest of the last 64 records.
    const std::size_t records = Records(control->size());
    const std::size_t last = records - 1;
    bool zeros = true;
    for (std::size_t at = last * kRecord; at < records * kRecord; ++at)
      zeros = zeros && !Byte(*control, at);
    numbered = !zeros && NumberAt(*control, last) >= 1;
    int highest = 0;
    for (std::size_t i = records > 64 ? records - 64 : 0; i < records; ++i)
      highest = std::max(highest, NumberAt(*control, i));
    number = highest + 1;
  }
  if (!control) {
    expectedError = "File not found";
  } else if (Records(control->size()) == 0 || !numbered) {
    expectedError = "Bad record number";
  } else if (number > 32767) {
    expectedError = "Overflow";
  }
  // The names as the files are stored; the program asks for upper case.
  const std::string controlName = what & 16 ? "message.ctl" : "MESSAGE.CTL";
  const std::string textDir = what & 32 ? "gtmsgs" : "GTMSGS";
  std::string textName = TextFileOf(number < 1 || number > 32767 ? 1 : number);
  // A text file that is made takes the name as the program writes it.
  if (what & 64 && text) textName = fuzzing::OtherCase(textName);

  const fs::path area = fuzzing::ScratchDir() / "area";
  fs::remove_all(area);
  fs::create_directories(area / textDir);
  fuzzing::PutFile(area / controlName, control);
  fuzzing::PutFile(area / textDir / textName, text);
  const std::set<std::string> areaBefore = Entries(area);
  const std::set<std::string> before = Entries(area / textDir);

  // A board name comes from one line of a host file: it holds no line feed.
  std::string boardName = fuzzing::TextOf(parts[7]);
  std::erase(boardName, '\n');
  // The birthday table's lines, as the scan keeps them.
  std::vector<std::string> tableLines;
  if (table) {
    std::string rest = *table;
    for (std::size_t end; (end = rest.find('\n')) != std::string::npos; rest.erase(0, end + 1))
      tableLines.push_back(rest.substr(0, end));
  }

  std::string error;
  int postedNumber = 0;
  try {
    const std::string address = fuzzing::TextOf(parts[6]);
    candela::OpenAreas areas;
    candela::Transaction post;
    candela::Begin(post, candela::AreaOf(areas, area.string()));
    const candela::NewMessage added = candela::AddMessageHeader(
        post, recipient, sender, subject, fuzzing::TextOf(parts[5]), address,
        static_cast<char>(Byte(options, 1)), static_cast<char>(Byte(options, 2)));
    if (listing) {
      candela::WriteListingMessage(post, added,
                                   candela::ListingBody(tableLines, candela::kVersionText, 1996));
    } else {
      candela::WriteGreetingMessage(
          post, added,
          candela::GreetingBody("Friday, 15th March 1996", boardName, candela::kVersionText, 1996));
    }
    candela::Commit(post, false);
    postedNumber = added.number;
  } catch (const files::FatalError& fatal) {
    error = fatal.words;
  }
  FUZZ_CHECK(error == expectedError);

  const Part controlAfter = fuzzing::GetFile(area / controlName);
  const Part textAfter = fuzzing::GetFile(area / textDir / textName);
  if (!error.empty()) {
    FUZZ_CHECK(controlAfter == control);
    FUZZ_CHECK(textAfter == text);
    FUZZ_CHECK(Entries(area) == areaBefore);
    FUZZ_CHECK(Entries(area / textDir) == before);
    return 0;
  }

  // One record at the place the record count gives, over anything there.
  const std::size_t offset = Records(control->size()) * kRecord;
  FUZZ_CHECK(controlAfter && controlAfter->size() == offset + kRecord);
  std::string kept = control->substr(0, offset);
  kept.resize(offset, '\0');
  FUZZ_CHECK(controlAfter->compare(0, offset, kept) == 0);
  const std::string record = controlAfter->substr(offset);
  FUZZ_CHECK(NumberAt(record, 0) == number);
  // A byte below 20h of a header text is written as "?".
  FUZZ_CHECK(record.substr(3, 31) == Field(Shown(sender), 31));
  FUZZ_CHECK(record.substr(34, 31) == Field(Shown(recipient), 31));
  FUZZ_CHECK(record.substr(65, 31) == Field(Shown(subject), 31));
  FUZZ_CHECK(postedNumber == number);

  // The text begins at the first end-of-file mark within the last 128 bytes
  // that only end-of-file padding (1Ah, NUL) follows; else at the end.
  const std::string old = text.value_or("");
  const std::size_t tailFrom = old.size() > kRecord ? old.size() - kRecord : 0;
  std::size_t start = old.size();
  for (std::size_t at = old.size(); at > tailFrom && (old[at - 1] == '\x1A' || old[at - 1] == '\0');
       --at) {
    if (old[at - 1] == '\x1A') start = at - 1;
  }
  FUZZ_CHECK(textAfter && textAfter->size() > start);
  FUZZ_CHECK(textAfter->compare(0, start, old, 0, start) == 0);
  const std::string posted = textAfter->substr(start);
  const std::string opening = std::string("\x18SOM") + static_cast<char>('0' + (number - 1) % 10);
  FUZZ_CHECK(posted.compare(0, opening.size() + 2, opening + "\r\n") == 0);
  FUZZ_CHECK(posted.size() >= 2 && posted.compare(posted.size() - 2, 2, "\r\n") == 0);
  if (!listing) FUZZ_CHECK(Count(posted, "\r\n") == 15);
  std::set<std::string> after = before;
  after.insert(textName);
  FUZZ_CHECK(Entries(area / textDir) == after);
  FUZZ_CHECK(Entries(area) == areaBefore);
  return 0;
}
