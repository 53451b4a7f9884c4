// The configuration readers on arbitrary file contents.
//
// Input: gt.cnf, candela.cfg, SCHEDULE.BBS, sysop.bbs, NODELIST.BBS and an
// option byte, separated by 1Eh. A file the input does not reach is missing,
// which must end in a FatalError and nothing worse; bit n of the option
// byte set stores file n under its name in the other letter case.
#include "run/config.h"

#include <cstdint>
#include <string>

#include "files/dos_path.h"
#include "files/errors.h"
#include "files/file.h"
#include "fuzz_input.h"
#include "platform/controls.h"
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
  files::ForgetLookups();
  const auto parts = fuzzing::SplitInput(std::string(reinterpret_cast<const char*>(data), size), 6);
  const std::filesystem::path host = fuzzing::ScratchDir() / "gt";
  const std::filesystem::path program = fuzzing::ScratchDir() / "pvk";
  std::filesystem::create_directories(host);
  std::filesystem::create_directories(program);
  const std::string options = fuzzing::TextOf(parts[5]);
  const unsigned cases = options.empty() ? 0 : static_cast<unsigned char>(options[0]);
  const std::filesystem::path places[5] = {host / "gt.cnf", program / "candela.cfg",
                                           host / "SCHEDULE.BBS", host / "sysop.bbs",
                                           host / "NODELIST.BBS"};
  for (int i = 0; i < 5; ++i) {
    // Neither case variant may be left from an earlier input.
    const std::filesystem::path other =
        places[i].parent_path() / fuzzing::OtherCase(places[i].filename());
    fuzzing::PutFile(places[i], std::nullopt);
    fuzzing::PutFile(other, std::nullopt);
    fuzzing::PutFile(cases >> i & 1 ? other : places[i], parts[i]);
  }

  candela::RunSettings settings;
  settings.hostDir = host.string();
  settings.programDir = program.string();
  try {
    candela::ReadHostSettings(settings);
    FUZZ_CHECK(parts[0].has_value());
    CheckValue(settings.hostLrSetting);
  } catch (const files::FatalError& error) {
    FUZZ_CHECK(!parts[0] && error.words == "File not found");
  }

  bool allThere = true;
  for (std::size_t i = 1; i < 5; ++i) allThere = allThere && parts[i].has_value();
  try {
    candela::ReadConfiguration(settings);
    FUZZ_CHECK(allThere);
  } catch (const files::FatalError& error) {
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
