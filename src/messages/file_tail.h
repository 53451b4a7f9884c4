// What a write at the end of a file changes, kept so that the write can be undone.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace candela {

// A file's length and its bytes from offset to the end, before a write at offset.
struct FileTail {
  std::int64_t length = 0;
  std::int64_t offset = 0;
  std::string bytes;
};

FileTail SaveTail(const platform::File& file, std::int64_t offset);

// Puts the length and the bytes back. A file now longer than both its old
// length and limit (the end of our own write) has been appended to by another
// writer: it is left alone, so that their data is never cut off. Returns
// whether the file was put back.
bool RestoreTail(const platform::File& file, const FileTail& tail, std::int64_t limit);

}  // namespace candela
