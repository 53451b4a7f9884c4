// The configuration check, in the manner of "nginx -t": everything a run
// reads is read, every place it would write is tested, and one plain line per
// check tells what was found or what is wrong, in the DOS words with the
// path. Nothing is written anywhere.
#pragma once

namespace candela {

struct Options;

// 0 when a run would complete, 1 when it would stop on an error.
int RunCheck(const Options& options);

}  // namespace candela
