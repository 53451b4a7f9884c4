// What the check warns of in candela.cfg: the run still reads it, but not as
// its sysop may think.
#pragma once

#include <string>
#include <vector>

namespace candela {

// Another number of lines than five; a byte-order mark (which a run reads
// past at the start of a line) or control bytes in one of the five values.
// Throws the files::FatalError of a file that cannot be read.
std::vector<std::string> ProgramConfigurationWarnings(const std::string& programDir);

}  // namespace candela
