// What the fuzz targets share: an input cut into parts, numbers taken from a
// part, a scratch directory made once per process, whole-file reads and
// writes, and a check that stops the run with a message.
#pragma once

#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// A broken property is a crash for libFuzzer: it keeps the input.
#define FUZZ_CHECK(condition)                                                             \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                       \
    }                                                                                     \
  } while (0)

namespace fuzzing {

using Part = std::optional<std::string>;

// Parts are separated by the ASCII record separator, which none of the
// formats gives a meaning.
inline constexpr char kSeparator = '\x1E';

// The input cut at the first count - 1 separators into count parts; the last
// part takes the rest. A part that the input does not reach is absent.
inline std::vector<Part> SplitInput(const std::string& input, std::size_t count) {
  std::vector<Part> parts(count);
  std::size_t from = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 1 == count) {
      parts[i] = input.substr(from);
      break;
    }
    std::size_t end = input.find(kSeparator, from);
    if (end == std::string::npos) {
      parts[i] = input.substr(from);
      break;
    }
    parts[i] = input.substr(from, end - from);
    from = end + 1;
  }
  return parts;
}

inline std::string TextOf(const Part& part) {
  return part.value_or("");
}

// Up to four bytes of the part, least significant first.
inline std::uint32_t RawBits(const std::string& text) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, text.data(), text.size() < 4 ? text.size() : 4);
  return bits;
}

// A part that is a decimal number gives that number (readable seeds); any
// other part gives its first four bytes (every int, for the mutator).
inline int IntOf(const Part& part) {
  const std::string text = TextOf(part);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return value;
  return static_cast<int>(RawBits(text));
}

// As IntOf for floats: "1.5", "nan", "-inf" or any four bytes' bit pattern.
inline float FloatOf(const Part& part) {
  const std::string text = TextOf(part);
  if (!text.empty()) {
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    if (end == text.c_str() + text.size()) return value;
  }
  std::uint32_t bits = RawBits(text);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A directory of this process's own, made on first use and removed at exit.
inline const std::filesystem::path& ScratchDir() {
  struct Dir {
    std::filesystem::path path;
    Dir() {
      std::string pattern =
          (std::filesystem::temp_directory_path() / "candela-fuzz-XXXXXX").string();
      if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
      }
      path = pattern;
    }
    ~Dir() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static Dir dir;
  return dir.path;
}

// Writes the file, or removes it when the part is absent.
inline void PutFile(const std::filesystem::path& path, const Part& bytes) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  if (!bytes) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  FUZZ_CHECK(out.good());
}

// The file's bytes, or absent when there is no such file.
inline Part GetFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The name with the case of every ASCII letter turned round, as another
// program might have written it.
inline std::string OtherCase(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    } else if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return name;
}

inline std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

inline bool IsTrimmed(const std::string& text) {
  return text.empty() || (text.front() != ' ' && text.back() != ' ');
}

}  // namespace fuzzing
