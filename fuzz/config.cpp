// The configuration readers on arbitrary file contents.
//
// Input: gt.cnf, candela.cfg, SCHEDULE.BBS, sysop.bbs and NODELIST.BBS,
// separated by 1Eh; a file the input does not reach is missing, which must
// end in a FatalError and nothing worse.
#include "run/config.h"

#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "run/candela.h"

namespace {

// A value read from a line holds no line end and no end-of-file mark.
void CheckValue(const std::string& value) {
  FUZZ_CHECK(value.find('\n') == std::string::npos);
  FUZZ_CHECK(value.find('\x1A') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ResetForTest();
  const auto parts = fuzzing::SplitInput(std::string(reinterpret_cast<const char*>(data), size), 5);
  const std::filesystem::path host = fuzzing::ScratchDir() / "gt";
  const std::filesystem::path program = fuzzing::ScratchDir() / "pvk";
  std::filesystem::create_directories(host);
  std::filesystem::create_directories(program);
  fuzzing::PutFile(host / "gt.cnf", parts[0]);
  fuzzing::PutFile(program / "candela.cfg", parts[1]);
  fuzzing::PutFile(host / "SCHEDULE.BBS", parts[2]);
  fuzzing::PutFile(host / "sysop.bbs", parts[3]);
  fuzzing::PutFile(host / "NODELIST.BBS", parts[4]);

  candela::RunSettings settings;
  settings.hostDir = host.string();
  settings.programDir = program.string();
  try {
    candela::ReadHostSettings(settings);
    FUZZ_CHECK(parts[0].has_value());
    CheckValue(settings.hostLrSetting);
  } catch (const platform::FatalError& error) {
    FUZZ_CHECK(!parts[0] && error.words == "File not found");
  }

  bool allThere = true;
  for (std::size_t i = 1; i < parts.size(); ++i) allThere = allThere && parts[i].has_value();
  try {
    candela::ReadConfiguration(settings);
    FUZZ_CHECK(allThere);
  } catch (const platform::FatalError& error) {
    FUZZ_CHECK(!allThere && error.words == "File not found");
    return 0;
  }
  for (const std::string* value :
       {&settings.listingAreaDir, &settings.greetingAreaDir, &settings.bulletinDir,
        &settings.bulletinName, &settings.greetingFilter}) {
    CheckValue(*value);
    FUZZ_CHECK(fuzzing::IsTrimmed(*value));
  }
  // "NNN/NNN": up to three characters of each number.
  FUZZ_CHECK(settings.nodeAddress.size() <= 7);
  FUZZ_CHECK(settings.nodeAddress.find('/') != std::string::npos);
  CheckValue(settings.boardName);
  CheckValue(settings.sysopName);
  FUZZ_CHECK(settings.sysopName.size() <= 19);
  return 0;
}
