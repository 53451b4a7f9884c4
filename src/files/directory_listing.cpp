// One directory's names as folded hashes: read, asked and changed.
#include "files/directory_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace files {

namespace {

unsigned char Folded(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? u + 32 : u;
}

// Only ASCII letters count as alike in two cases, as on the host.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

// A 64-bit hash of the name folded to lower case, so that names alike but
// for case have one (FNV-1a, then mixed so that every bit depends on every
// byte). Two names that are not alike share one with a chance of about one
// in 2^64 per pair.
std::uint64_t FoldedHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name) hash = (hash ^ Folded(c)) * 1099511628211ull;
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  return hash;
}

// How many times hash stands in the sorted hashes.
std::size_t CountIn(const std::vector<std::uint64_t>& hashes, std::uint64_t hash) {
  const auto [first, last] = std::equal_range(hashes.begin(), hashes.end(), hash);
  return static_cast<std::size_t>(last - first);
}

// Takes one of hash out of the sorted hashes; false when it is not there.
bool EraseOne(std::vector<std::uint64_t>& hashes, std::uint64_t hash) {
  const auto at = std::lower_bound(hashes.begin(), hashes.end(), hash);
  if (at == hashes.end() || *at != hash) return false;
  hashes.erase(at);
  return true;
}

// Names made before made is merged into hashes: a merge moves every hash once.
constexpr std::size_t kMadeBeforeMerge = 512;

std::size_t Count(const Listing& listing, std::uint64_t hash) {
  return CountIn(listing.hashes, hash) + CountIn(listing.made, hash);
}

// Merges made into hashes, from the back, without a second array.
void MergeMade(Listing& listing) {
  std::vector<std::uint64_t>& hashes = listing.hashes;
  std::size_t from = hashes.size();
  std::size_t other = listing.made.size();
  hashes.resize(from + other);
  for (std::size_t to = hashes.size(); other > 0;) {
    if (from > 0 && hashes[from - 1] > listing.made[other - 1]) {
      hashes[--to] = hashes[--from];
    } else {
      hashes[--to] = listing.made[--other];
    }
  }
  listing.made.clear();
}

// Whether dir is still the directory that was read (not removed, nor
// replaced by another).
bool StillTheOneRead(const std::string& dir, const Listing& listing) {
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == listing.device &&
         st.st_ino == listing.inode;
}

// The spelling noted for name's group in the listing, if one is (and is
// alike to name: a hash shared by names not alike is no group); null
// otherwise. No call.
const std::string* NotedSpelling(const Listing& listing, std::uint64_t hash,
                                 const std::string& name) {
  auto noted = listing.spellings.find(hash);
  if (noted == listing.spellings.end() || !SameIgnoringCase(noted->second, name)) return nullptr;
  return &noted->second;
}

// A name that none in the listing is alike to: found as asked, where the
// directory is still the one read.
bool NoneAlike(const std::string& dir, const Listing& listing, const std::string& name,
               std::string& found) {
  found = name;
  return StillTheOneRead(dir, listing);
}

// Found under spelling where something stands at it in dir: one call.
bool ThereAs(const std::string& dir, const std::string& spelling, std::string& found) {
  if (!Exists(dir + "/" + spelling)) return false;
  found = spelling;
  return true;
}

}  // namespace

bool Exists(const std::string& hostPath) {
  struct stat st {};
  return ::lstat(hostPath.c_str(), &st) == 0;
}

std::size_t Size(const Listing& listing) {
  return listing.hashes.size() + listing.made.size();
}

bool ReadThrough(const std::string& dir, const std::string& name, std::string& found,
                 bool* matched) {
  found = name;
  if (matched) *matched = false;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  while (dirent* entry = ::readdir(d)) {
    if (SameIgnoringCase(name, entry->d_name)) {
      found = entry->d_name;
      if (matched) *matched = true;
      break;
    }
  }
  ::closedir(d);
  return true;
}

bool ReadListing(const std::string& dir, const std::string& name, std::size_t room,
                 Listing& listing, std::string& found) {
  found = name;
  listing = Listing{};
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  struct stat st {};
  listing.readThrough = ::fstat(::dirfd(d), &st) != 0;
  listing.device = st.st_dev;
  listing.inode = st.st_ino;
  bool matched = false;
  while (dirent* entry = ::readdir(d)) {
    const std::string_view entryName = entry->d_name;
    if (!matched && SameIgnoringCase(name, entryName)) {
      found = entryName;
      matched = true;
    }
    if (listing.readThrough) {
      if (matched) break;
      continue;
    }
    if (entryName == "." || entryName == "..") continue;
    if (listing.hashes.size() >= room) {
      listing = Listing{};
      listing.readThrough = true;
      if (matched) break;
      continue;
    }
    listing.hashes.push_back(FoldedHash(entryName));
  }
  ::closedir(d);
  std::sort(listing.hashes.begin(), listing.hashes.end());
  if (matched && !listing.readThrough) listing.spellings.emplace(FoldedHash(name), found);
  return true;
}

bool FindKeptInListing(const std::string& dir, Listing& listing, const std::string& name,
                       std::string& found) {
  const std::uint64_t hash = FoldedHash(name);
  const std::size_t alike = Count(listing, hash);
  if (alike == 0) return NoneAlike(dir, listing, name, found);
  const std::string* noted = NotedSpelling(listing, hash, name);
  // Of one name alike, the noted spelling is it; of several, the one spelt as
  // asked is wanted first.
  if (noted && alike == 1 && ThereAs(dir, *noted, found)) return true;
  if (ThereAs(dir, name, found)) return true;
  return noted && alike > 1 && ThereAs(dir, *noted, found);
}

bool FindInListing(const std::string& dir, Listing& listing, const std::string& name,
                   std::string& found) {
  const std::uint64_t hash = FoldedHash(name);
  if (Count(listing, hash) == 0) return NoneAlike(dir, listing, name, found);
  const std::string* noted = NotedSpelling(listing, hash, name);
  if (noted && ThereAs(dir, *noted, found)) return true;
  if (!StillTheOneRead(dir, listing)) return false;
  // Which name of the group comes first only the directory tells: it is read
  // through, once for the group, and the name noted.
  bool matched = false;
  if (!ReadThrough(dir, name, found, &matched)) return false;
  if (matched) {
    listing.spellings.insert_or_assign(hash, found);
  } else {
    listing.spellings.erase(hash);
  }
  return true;
}

bool HasAlike(const Listing& listing, const std::string& name) {
  return Count(listing, FoldedHash(name)) > 0;
}

void AddName(Listing& listing, const std::string& name) {
  const std::uint64_t hash = FoldedHash(name);
  listing.made.insert(std::upper_bound(listing.made.begin(), listing.made.end(), hash), hash);
  if (listing.made.size() >= kMadeBeforeMerge) MergeMade(listing);
}

bool RemoveName(Listing& listing, const std::string& name) {
  const std::uint64_t hash = FoldedHash(name);
  if (!EraseOne(listing.made, hash) && !EraseOne(listing.hashes, hash)) return false;
  // Of the names alike that stay, which comes first only the directory tells.
  auto noted = listing.spellings.find(hash);
  if (noted != listing.spellings.end() && noted->second == name) listing.spellings.erase(noted);
  return true;
}

}  // namespace files
