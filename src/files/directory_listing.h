// One directory's names, whatever their letter case, as the lookup keeps them
// for a run: a folded hash of each name, read once and then kept up to date
// with the files the run itself makes and deletes there. The lookup's cache
// (directory_entries.cpp) holds one listing per directory and guards it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace files {

// Names are alike that differ only in the case of ASCII letters, as on the
// host.

// Whether anything stands at the host path (a link counts as it is): one call.
bool Exists(const std::string& hostPath);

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

// How many names the listing keeps.
std::size_t Size(const Listing& listing);

// Reads the host directory dir ("" for ".") through: found is its entry
// whose name equals name but for letter case (the first one read), or name
// itself; matched, where given, tells whether there was one. False when dir
// cannot be read. Nothing is kept.
bool ReadThrough(const std::string& dir, const std::string& name, std::string& found,
                 bool* matched = nullptr);

// Reads dir into a fresh listing, and finds name on the way as ReadThrough
// does. A directory of more than room names is kept as read through instead.
bool ReadListing(const std::string& dir, const std::string& name, std::size_t room,
                 Listing& listing, std::string& found);

// The name in the listing of dir: a name that none there is alike to is told
// by the directory being the one read; of a name that some are, the spelling
// noted for the group, else the directory is read through for it, once.
// False when the directory is no longer the one read, and must be read again.
bool FindInListing(const std::string& dir, Listing& listing, const std::string& name,
                   std::string& found);

// The same only where the listing tells it with a call or two: a name that
// none there is alike to, a name there as spelt (of several alike, the one
// spelt as asked is wanted), or the noted spelling of the group it is alike
// to. False otherwise, and then no directory was read.
bool FindKeptInListing(const std::string& dir, Listing& listing, const std::string& name,
                       std::string& found);

// Whether a name alike to name but for letter case is in the listing.
bool HasAlike(const Listing& listing, const std::string& name);
// The run made name in the directory, where no name alike was.
void AddName(Listing& listing, const std::string& name);
// The run deleted name: false when it was not there to delete.
bool RemoveName(Listing& listing, const std::string& name);

}  // namespace files
