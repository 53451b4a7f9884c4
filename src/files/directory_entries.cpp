
#include "files/directory_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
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

// One directory's names as read, and as the run changed them since. Not the
// names are kept but their folded hashes, 8 bytes a name: a hash that is not
// there tells that no name alike is there, and only a hash that is there asks
// the directory (the name as spelt, or the spelling noted for it, or in the
// end the directory read through).
struct Listing {
  dev_t device = 0;
  ino_t inode = 0;
  // Too many names to keep: the directory is read through each time.
  bool readThrough = false;
  // Sorted, one hash for each name (names alike but for case stand as often
  // as they are there): every name read, and those the run made merged in.
  std::vector<std::uint64_t> hashes;
  // Sorted: the names the run made since they were last merged in, so that a
  // new name costs no move of all the others.
  std::vector<std::uint64_t> made;
  // Of a group of names alike but for case, the first one read, where the
  // directory was read for it: by its hash.
  std::unordered_map<std::uint64_t, std::string> spellings;
};

// Names made before made is merged into hashes: a merge moves every hash once.
constexpr std::size_t kMadeBeforeMerge = 512;

std::size_t Count(const Listing& listing, std::uint64_t hash) {
  return CountIn(listing.hashes, hash) + CountIn(listing.made, hash);
}

std::size_t Size(const Listing& listing) {
  return listing.hashes.size() + listing.made.size();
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

// All the names kept, in every directory together (8 MiB of hashes): beyond
// this, a directory is read through instead, as it was before any was kept.
constexpr std::size_t kMaxNames = 1u << 20;

// The directories the run looked names up in, by their host paths as the
// lookup found them (only the last directory of a path: each level of a
// path is read through).
struct Listings {
  std::mutex lock;
  std::unordered_map<std::string, Listing> byDir;
  std::size_t names = 0;
};

Listings& TheListings() {
  static Listings listings;
  return listings;
}

bool Exists(const std::string& hostPath) {
  struct stat st {};
  return ::lstat(hostPath.c_str(), &st) == 0;
}

// Whether dir is still the directory that was read (not removed, nor
// replaced by another).
bool StillTheOneRead(const std::string& dir, const Listing& listing) {
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == listing.device &&
         st.st_ino == listing.inode;
}

void Forget(Listings& all, std::unordered_map<std::string, Listing>::iterator known) {
  all.names -= Size(known->second);
  all.byDir.erase(known);
}

// Reads dir into its list, and finds name on the way as ReadEntry does.
bool Read(Listings& all, const std::string& dir, const std::string& name, std::string& found) {
  found = name;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  Listing listing;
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
    if (all.names + listing.hashes.size() >= kMaxNames) {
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
  all.names += Size(listing);
  all.byDir.insert_or_assign(dir, std::move(listing));
  return true;
}

// The directory of a host path as the look-up names it, and the last name.
bool Split(const std::string& hostPath, std::string& dir, std::string& name) {
  const std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos || slash + 1 == hostPath.size()) return false;
  const std::size_t dirEnd = hostPath.find_last_not_of('/', slash);
  if (dirEnd == std::string::npos) return false;
  dir = hostPath.substr(0, dirEnd + 1);
  name = hostPath.substr(slash + 1);
  return true;
}

// ReadEntry, telling in matched whether a name alike was there.
bool ReadThrough(const std::string& dir, const std::string& name, std::string& found,
                 bool& matched) {
  found = name;
  matched = false;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  while (dirent* entry = ::readdir(d)) {
    if (SameIgnoringCase(name, entry->d_name)) {
      found = entry->d_name;
      matched = true;
      break;
    }
  }
  ::closedir(d);
  return true;
}

}  // namespace

bool ReadEntry(const std::string& dir, const std::string& name, std::string& found) {
  bool matched = false;
  return ReadThrough(dir, name, found, matched);
}

namespace {

// The spelling noted for name's group in the listing, if one is and it is
// there still; null otherwise.
const std::string* NotedSpelling(const std::string& dir, const Listing& listing, std::uint64_t hash,
                                 const std::string& name) {
  auto noted = listing.spellings.find(hash);
  if (noted == listing.spellings.end() || !SameIgnoringCase(noted->second, name)) return nullptr;
  return Exists(dir + "/" + noted->second) ? &noted->second : nullptr;
}

// FindKeptEntry: a name that no name there is alike to is told by the
// directory being the one read; one that some are, by itself spelt as asked,
// or by the spelling noted for its group where that is its group's only
// name. False when that does not tell.
bool FindKept(const std::string& dir, Listing& listing, const std::string& name,
              std::string& found) {
  const std::uint64_t hash = FoldedHash(name);
  const std::size_t alike = Count(listing, hash);
  if (alike == 0) {
    found = name;
    return StillTheOneRead(dir, listing);
  }
  auto noted = listing.spellings.find(hash);
  const bool known = noted != listing.spellings.end() && SameIgnoringCase(noted->second, name);
  if (known && alike == 1 && Exists(dir + "/" + noted->second)) {
    found = noted->second;
    return true;
  }
  if (Exists(dir + "/" + name)) {
    found = name;
    return true;
  }
  if (known && alike > 1 && Exists(dir + "/" + noted->second)) {
    found = noted->second;
    return true;
  }
  return false;
}

// FindEntry in a kept listing: false when the directory is no longer the one
// read, and must be read again.
bool FindInListing(const std::string& dir, Listing& listing, const std::string& name,
                   std::string& found) {
  const std::uint64_t hash = FoldedHash(name);
  if (Count(listing, hash) == 0) {
    found = name;
    return StillTheOneRead(dir, listing);
  }
  if (const std::string* spelling = NotedSpelling(dir, listing, hash, name)) {
    found = *spelling;
    return true;
  }
  if (!StillTheOneRead(dir, listing)) return false;
  // Which name of the group comes first only the directory tells: it is read
  // through, once for the group, and the name noted.
  bool matched = false;
  if (!ReadThrough(dir, name, found, matched)) return false;
  if (matched) {
    listing.spellings.insert_or_assign(hash, found);
  } else {
    listing.spellings.erase(hash);
  }
  return true;
}

// FindEntry; with keptOnly, false at once unless dir's names are kept and
// they tell.
bool Find(const std::string& dir, const std::string& name, std::string& found, bool keptOnly) {
  if (dir.empty()) return !keptOnly && ReadEntry(dir, name, found);
  Listings& all = TheListings();
  std::lock_guard hold(all.lock);
  auto known = all.byDir.find(dir);
  if (keptOnly) {
    return known != all.byDir.end() && !known->second.readThrough &&
           FindKept(dir, known->second, name, found);
  }
  if (known != all.byDir.end()) {
    Listing& listing = known->second;
    if (listing.readThrough) return ReadEntry(dir, name, found);
    if (FindInListing(dir, listing, name, found)) return true;
    // Changed by someone else since: read again.
    Forget(all, known);
  }
  return Read(all, dir, name, found);
}

}  // namespace

bool FindEntry(const std::string& dir, const std::string& name, std::string& found) {
  return Find(dir, name, found, false);
}

bool FindKeptEntry(const std::string& dir, const std::string& name, std::string& found) {
  return Find(dir, name, found, true);
}

namespace {

// Calls change with the kept listing of the path's directory and the path's
// last name, under the lock; nothing is called when no listing is kept.
template <typename Change>
void ChangeListingOf(const std::string& hostPath, Change change) {
  std::string dir;
  std::string name;
  if (!Split(hostPath, dir, name)) return;
  Listings& all = TheListings();
  std::lock_guard hold(all.lock);
  auto known = all.byDir.find(dir);
  if (known == all.byDir.end() || known->second.readThrough) return;
  change(all, known->second, name);
}

}  // namespace

void NoteCreated(const std::string& hostPath) {
  ChangeListingOf(hostPath, [](Listings& all, Listing& listing, const std::string& name) {
    const std::uint64_t hash = FoldedHash(name);
    // A name alike to one there is that one, replaced: the run makes a file
    // under the name its lookup found.
    if (Count(listing, hash) > 0) return;
    if (all.names >= kMaxNames) {
      all.names -= Size(listing);
      listing = Listing{};
      listing.readThrough = true;
      return;
    }
    listing.made.insert(std::upper_bound(listing.made.begin(), listing.made.end(), hash), hash);
    ++all.names;
    if (listing.made.size() >= kMadeBeforeMerge) MergeMade(listing);
  });
}

void NoteRemoved(const std::string& hostPath) {
  ChangeListingOf(hostPath, [](Listings& all, Listing& listing, const std::string& name) {
    const std::uint64_t hash = FoldedHash(name);
    if (!EraseOne(listing.made, hash) && !EraseOne(listing.hashes, hash)) return;
    --all.names;
    // Of the names alike that stay, which comes first only the directory tells.
    auto noted = listing.spellings.find(hash);
    if (noted != listing.spellings.end() && noted->second == name) listing.spellings.erase(noted);
  });
}

void ForgetDirectoryNames() {
  Listings& all = TheListings();
  std::lock_guard hold(all.lock);
  all.byDir.clear();
  all.names = 0;
}

}  // namespace files
