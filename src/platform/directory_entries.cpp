#include "platform/directory_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace platform {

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

struct FoldedHash {
  std::size_t operator()(const std::string& name) const {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : name) hash = (hash ^ Folded(c)) * 1099511628211ull;
    return static_cast<std::size_t>(hash);
  }
};

struct FoldedEqual {
  bool operator()(const std::string& a, const std::string& b) const {
    return SameIgnoringCase(a, b);
  }
};

// Names alike but for letter case are one key.
using Names = std::unordered_set<std::string, FoldedHash, FoldedEqual>;

// One directory's names as read, and as the run changed them since.
struct Listing {
  dev_t device = 0;
  ino_t inode = 0;
  // Too many names to keep: the directory is read through each time.
  bool readThrough = false;
  Names names;   // of each group of names alike but for case, the first one read
  Names shared;  // a name of each group that holds more than one
};

// All the names kept, in every directory together (about 80 bytes each for
// 8.3 names, 2.5 MiB in all): beyond this, a directory is read through
// instead, as it was before any was kept.
constexpr std::size_t kMaxNames = 1u << 15;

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

std::size_t Size(const Listing& listing) {
  return listing.names.size() + listing.shared.size();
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
    if (all.names + Size(listing) >= kMaxNames) {
      listing = Listing{};
      listing.readThrough = true;
      if (matched) break;
      continue;
    }
    std::string kept(entryName);
    if (!listing.names.insert(kept).second) listing.shared.insert(std::move(kept));
  }
  ::closedir(d);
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

}  // namespace

bool ReadEntry(const std::string& dir, const std::string& name, std::string& found) {
  found = name;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  while (dirent* entry = ::readdir(d)) {
    if (SameIgnoringCase(name, entry->d_name)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(d);
  return true;
}

namespace {

// FindEntry; with keptOnly, false at once unless dir's names are kept and
// name is not one of several alike.
bool Find(const std::string& dir, const std::string& name, std::string& found, bool keptOnly) {
  if (dir.empty()) return !keptOnly && ReadEntry(dir, name, found);
  Listings& all = TheListings();
  std::lock_guard hold(all.lock);
  auto known = all.byDir.find(dir);
  if (keptOnly && (known == all.byDir.end() || known->second.readThrough ||
                   known->second.shared.count(name) > 0))
    return false;
  if (known != all.byDir.end()) {
    const Listing& listing = known->second;
    if (listing.readThrough) return ReadEntry(dir, name, found);
    auto entry = listing.names.find(name);
    const bool missing = entry == listing.names.end();
    if (missing ? StillTheOneRead(dir, listing) : Exists(dir + "/" + *entry)) {
      found = missing ? name : *entry;
      return true;
    }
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
  change(all, known, name);
}

}  // namespace

void NoteCreated(const std::string& hostPath) {
  ChangeListingOf(hostPath, [](Listings& all, auto known, std::string& name) {
    Listing& listing = known->second;
    auto entry = listing.names.find(name);
    if (entry != listing.names.end() && *entry == name) return;
    if (all.names >= kMaxNames) {
      all.names -= Size(listing);
      listing = Listing{};
      listing.readThrough = true;
      return;
    }
    // A name alike but for case to one there already is found after it.
    if (entry == listing.names.end()) {
      listing.names.insert(std::move(name));
    } else if (!listing.shared.insert(std::move(name)).second) {
      return;
    }
    ++all.names;
  });
}

void NoteRemoved(const std::string& hostPath) {
  ChangeListingOf(hostPath, [](Listings& all, auto known, std::string& name) {
    Listing& listing = known->second;
    auto entry = listing.names.find(name);
    if (entry == listing.names.end()) return;
    // Which of the names alike that stay comes first only the directory tells.
    if (listing.shared.count(name) > 0) {
      Forget(all, known);
      return;
    }
    if (*entry != name) return;
    listing.names.erase(entry);
    --all.names;
  });
}

void ForgetDirectoryNames() {
  Listings& all = TheListings();
  std::lock_guard hold(all.lock);
  all.byDir.clear();
  all.names = 0;
}

}  // namespace platform
