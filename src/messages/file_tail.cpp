/*
 * Saves what a file holds from an offset on and undoes a later write there, setting the length
 * first and then the bytes.
 */
#include "messages/file_tail.h"

#include <algorithm>

namespace candela {

FileTail SaveTail(const platform::File& file, std::int64_t offset) {
  FileTail tail;
  tail.length = platform::FileLength(file);
  tail.offset = std::min(offset, tail.length);
  tail.bytes.resize(static_cast<std::size_t>(tail.length - tail.offset));
  // ReadAt's count cuts the buffer to what was read, so RestoreTail gets no filler to write back.
  tail.bytes.resize(platform::ReadAt(file, tail.offset, tail.bytes.data(), tail.bytes.size()));
  return tail;
}

bool RestoreTail(const platform::File& file, const FileTail& tail, std::int64_t limit) {
  std::int64_t now = platform::FileLength(file);
  if (now > std::max(tail.length, limit)) return false;
  if (now != tail.length) platform::Truncate(file, tail.length);
  if (!tail.bytes.empty()) platform::WriteAt(file, tail.offset, tail.bytes);
  return true;
}

}  // namespace candela
