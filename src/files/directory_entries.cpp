// The lookup's one cache: the directories found and the names of those read,
// under one lock.
#include "files/directory_entries.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include "files/directory_listing.h"
#include "files/dos_path.h"

namespace files {

namespace {

// All the names kept, in every directory together (8 MiB of hashes): beyond
// this, a directory is read through instead, as it was before any was kept.
constexpr std::size_t kMaxNames = 1u << 20;

// Everything the lookup keeps for the run: the run's directories stay where
// they are while it runs, and the names in them change only by its own hand
// (a directory that was replaced or removed is found or read again).
struct Lookups {
  std::mutex lock;
  // The directories found, each looked up once: their host paths by the path
  // as asked for.
  std::unordered_map<std::string, std::string> directories;
  // The directories the run looked names up in, by their host paths as the
  // lookup found them (only the last directory of a path: each level of a
  // path is read through).
  std::unordered_map<std::string, Listing> listings;
  std::size_t names = 0;  // in all the listings together
};

Lookups& TheLookups() {
  static Lookups lookups;
  return lookups;
}

void Forget(Lookups& all, std::unordered_map<std::string, Listing>::iterator known) {
  all.names -= Size(known->second);
  all.listings.erase(known);
}

// Reads dir into its listing, and finds name on the way as ReadThrough does.
bool Read(Lookups& all, const std::string& dir, const std::string& name, std::string& found) {
  Listing listing;
  if (!ReadListing(dir, name, kMaxNames - all.names, listing, found)) return false;
  all.names += Size(listing);
  all.listings.insert_or_assign(dir, std::move(listing));
  return true;
}

// The directory of a host path as the look-up names it, and the last name;
// false for a name alone, a path that ends in a slash or a name at the root.
bool Split(const std::string& hostPath, std::string& dir, std::string& name) {
  const std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos || slash + 1 == hostPath.size()) return false;
  dir = ParentOf(hostPath);
  name = hostPath.substr(slash + 1);
  return dir != "/";
}

}  // namespace

bool KnownDirectory(const std::string& asked, std::string& hostPath) {
  Lookups& all = TheLookups();
  std::lock_guard hold(all.lock);
  auto known = all.directories.find(asked);
  if (known == all.directories.end()) return false;
  hostPath = known->second;
  return true;
}

void KeepDirectory(const std::string& asked, const std::string& hostPath) {
  Lookups& all = TheLookups();
  std::lock_guard hold(all.lock);
  all.directories.emplace(asked, hostPath);
}

bool ForgetDirectory(const std::string& asked) {
  Lookups& all = TheLookups();
  std::lock_guard hold(all.lock);
  return all.directories.erase(asked) > 0;
}

bool FindEntry(const std::string& dir, const std::string& name, std::string& found) {
  Lookups& all = TheLookups();
  std::lock_guard hold(all.lock);
  auto known = all.listings.find(dir);
  if (known != all.listings.end()) {
    Listing& listing = known->second;
    if (listing.readThrough) return ReadThrough(dir, name, found);
    if (FindInListing(dir, listing, name, found)) return true;
    // Changed by someone else since: read again.
    Forget(all, known);
  }
  return Read(all, dir, name, found);
}

bool FindKeptEntry(const std::string& asked, const std::string& name, std::string& hostPath) {
  Lookups& all = TheLookups();
  std::lock_guard hold(all.lock);
  auto directory = all.directories.find(asked);
  if (directory == all.directories.end()) return false;
  const std::string& dir = directory->second;
  auto known = all.listings.find(dir);
  std::string found;
  if (known == all.listings.end() || known->second.readThrough ||
      !FindKeptInListing(dir, known->second, name, found))
    return false;
  hostPath = dir + "/" + found;
  return true;
}

namespace {

// Calls change with the kept listing of the path's directory and the path's
// last name, under the lock; nothing is called when no listing is kept.
template <typename Change>
void ChangeListingOf(const std::string& hostPath, Change change) {
  std::string dir;
  std::string name;
  if (!Split(hostPath, dir, name)) return;
  Lookups& all = TheLookups();
  std::lock_guard hold(all.lock);
  auto known = all.listings.find(dir);
  if (known == all.listings.end() || known->second.readThrough) return;
  change(all, known->second, name);
}

}  // namespace

void NoteCreated(const std::string& hostPath) {
  ChangeListingOf(hostPath, [](Lookups& all, Listing& listing, const std::string& name) {
    // A name alike to one there is that one, replaced: the run makes a file
    // under the name its lookup found.
    if (HasAlike(listing, name)) return;
    if (all.names >= kMaxNames) {
      all.names -= Size(listing);
      listing = Listing{};
      listing.readThrough = true;
      return;
    }
    AddName(listing, name);
    ++all.names;
  });
}

void NoteRemoved(const std::string& hostPath) {
  ChangeListingOf(hostPath, [](Lookups& all, Listing& listing, const std::string& name) {
    if (RemoveName(listing, name)) --all.names;
  });
}

// Declared with the lookup it serves (dos_path.h).
void ForgetLookups() {
  Lookups& all = TheLookups();
  std::lock_guard hold(all.lock);
  all.directories.clear();
  all.listings.clear();
  all.names = 0;
}

}  // namespace files
