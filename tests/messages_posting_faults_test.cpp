// A post that fails leaves the message area exactly as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "files/errors.h"
#include "files/file.h"
#include "messages/posting.h"
#include "messages/texts.h"
#include "platform/time.h"
#include "run/candela.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HeaderWithNumber;
using testing_support::TreeSnapshot;
using testing_support::WriteBytes;

// Sets up message areas that a post must fail on, posts one message into each from a child
// process, and checks two things: the words of the error and that the directory tree is unchanged.
// A table pairs a setup function with the expected words and an optional file size limit. The tree
// is recorded after the setup has run, so the planted fault belongs to the state that must
// survive. The child takes the size limit with it when it ends, so the next case starts without
// one.
enum class Kind { kGreeting, kListing };

// Posts one message in a child process, under a limit on the size of the
// files it writes when one is given; gives the words of the error it ended with.
std::string PostInChild(const std::string& area, Kind kind, rlim_t fileSizeLimit) {
  return testing_support::TextFromChild([&]() -> std::string {
    if (fileSizeLimit != RLIM_INFINITY) {
      ::signal(SIGXFSZ, SIG_IGN);
      // Soft and hard limit are set alike. With SIGXFSZ ignored, a write past the limit returns an
      // error instead of killing the child, so the posting code gets to handle it.
      rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    try {
      const bool greeting = kind == Kind::kGreeting;
      const candela::MessageToPost message{
          greeting ? candela::MessageKind::kGreeting : candela::MessageKind::kListing,
          area,
          greeting ? "Jane Citizen" : "Sam Sysop",
          greeting ? "Sam Sysop" : "CANDELA v1.04\xE1",
          greeting ? "Happy Birthday" : "Todays Birthday Listings",
          "12-21-94",
          '\x04',
          candela::MessageBody(
              greeting ? candela::GreetingBody("Wednesday, 21st December 1994", "The Board",
                                               candela::kVersionText, 1994)
                       : candela::ListingBody({"  Jane Citizen"}, candela::kVersionText, 1994))};
      candela::OpenAreas areas;
      candela::PostMessages(areas, {&message, 1}, true);
    } catch (const files::FatalError& error) {
      return error.words;
    } catch (...) {
      return "another exception";
    }
    // Reached only when nothing was thrown, so a post that wrongly succeeds shows up as a mismatch
    // with the expected words.
    return "posted";
  });
}

struct Case {
  const char* name;
  std::function<void(const fs::path& area, const fs::path& program)> setUp;
  Kind kind;
  const char* words;
  // RLIM_INFINITY sets no limit. The 600 used below is less than a whole greeting (657 bytes) but
  // more than the control file with its new record (4 * 128 = 512), so it is the text write that
  // stops.
  rlim_t fileSizeLimit;
};

TEST(PostingFaults, FailedPostLeavesTheAreaAsItWas) {
  // Three records, the last number 41: the new text goes to 00005.MES.
  const std::string control = HeaderWithNumber(39) + HeaderWithNumber(40) + HeaderWithNumber(41);
  // A round adds 38 bytes, so the loop ends at 53 rounds, 2014 bytes. The end mark then stands at
  // offset 2014, where the new text begins.
  std::string oldText;
  while (oldText.size() < 2000) oldText += "\x18SOM0\r\nAn earlier line of message 41\r\n";
  oldText += "\x1A";

  const Case cases[] = {
      {"missing text directory",
       [&](const fs::path& area, const fs::path&) {
         // fs::remove takes away a directory only when it is empty, which GTMSGS still is here.
         fs::remove(area / "GTMSGS");
         WriteBytes(area / "MESSAGE.CTL", control);
       },
       Kind::kGreeting, "Path not found", RLIM_INFINITY},
      {"text file name is a directory",
       [&](const fs::path& area, const fs::path&) {
         WriteBytes(area / "MESSAGE.CTL", control);
         fs::create_directory(area / "GTMSGS" / "00005.MES");
       },
       Kind::kGreeting, "Path/File access error", RLIM_INFINITY},
      // A link where the text file stands is never written through.
      {"text file is a link",
       [&](const fs::path& area, const fs::path&) {
         WriteBytes(area / "MESSAGE.CTL", control);
         // Writing to /dev/full fails for lack of space, so the access error expected here, not
         // "Disk full", tells a refused link from a followed one.
         fs::create_symlink("/dev/full", area / "GTMSGS" / "00005.MES");
       },
       Kind::kGreeting, "Path/File access error", RLIM_INFINITY},
      {"control file is a link",
       [&](const fs::path& area, const fs::path& program) {
         // The link's target is a valid control file outside the area but under the same root, so
         // the snapshot would also show a change made through the link.
         WriteBytes(program / "victim", control);
         fs::create_symlink(program / "victim", area / "MESSAGE.CTL");
       },
       Kind::kGreeting, "Path/File access error", RLIM_INFINITY},
      {"empty control file",
       [&](const fs::path& area, const fs::path&) { WriteBytes(area / "MESSAGE.CTL", ""); },
       Kind::kGreeting, "Bad record number", RLIM_INFINITY},
      {"control file of half a record",
       [&](const fs::path& area, const fs::path&) {
         WriteBytes(area / "MESSAGE.CTL", HeaderWithNumber(41).substr(0, 64));
       },
       Kind::kGreeting, "Bad record number", RLIM_INFINITY},
      {"last number 32767",
       [&](const fs::path& area, const fs::path&) {
         // The number is taken from the last record. 32767 is the largest signed 16-bit value, so
         // there is no next one.
         WriteBytes(area / "MESSAGE.CTL", HeaderWithNumber(1) + HeaderWithNumber(32767));
       },
       Kind::kGreeting, "Overflow", RLIM_INFINITY},
      {"missing control file", [&](const fs::path&, const fs::path&) {}, Kind::kGreeting,
       "File not found", RLIM_INFINITY},
      {"listing into a text directory that is gone",
       [&](const fs::path& area, const fs::path&) {
         WriteBytes(area / "MESSAGE.CTL", control);
         fs::remove(area / "GTMSGS");
       },
       Kind::kListing, "Path not found", RLIM_INFINITY},
      // The text is cut short after 10 bytes over the end-of-file mark.
      {"text write stops over the end mark",
       [&](const fs::path& area, const fs::path&) {
         // The limit is 2015 + 9 = 2024 bytes, so 10 bytes of the new text fit from offset 2014.
         // The end mark they cover has to be put back.
         WriteBytes(area / "MESSAGE.CTL", control);
         WriteBytes(area / "GTMSGS" / "00005.MES", oldText);
       },
       Kind::kGreeting, "Disk full", oldText.size() + 9},
      // The new text file is made, then the write stops: it goes again.
      {"text write stops in a new file",
       [&](const fs::path& area, const fs::path&) { WriteBytes(area / "MESSAGE.CTL", control); },
       Kind::kGreeting, "Disk full", 600},
      // 300 bytes count as 2 records, so the new record covers bytes 256-299.
      {"control file of odd length",
       [&](const fs::path& area, const fs::path&) {
         WriteBytes(area / "MESSAGE.CTL",
                    HeaderWithNumber(40) + HeaderWithNumber(41) + std::string(44, '\x5A'));
         // The directory makes the post fail, and the 44 bytes after the second record must still
         // be there afterwards.
         fs::create_directory(area / "GTMSGS" / "00005.MES");
       },
       Kind::kGreeting, "Path/File access error", RLIM_INFINITY},
  };

  testing_support::PinMoment(1994, 12, 21, 9, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir root;
    fs::create_directories(root / "AREA" / "GTMSGS");
    fs::create_directories(root / "PVK");
    c.setUp(root / "AREA", root / "PVK");
    // Taken from the root, not the area, so that PVK is compared too.
    const auto before = TreeSnapshot(root.path);

    EXPECT_EQ(PostInChild((root / "AREA").string(), c.kind, c.fileSizeLimit), c.words);
    EXPECT_EQ(TreeSnapshot(root.path), before);
  }
}

}  // namespace
