// A file the run makes on the board given the directory's owner and group
// and its neighbour's permission bits, by its descriptor.
#include "files/at_home.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "files/dos_path.h"
#include "files/errors.h"

namespace files {

namespace {

constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kExecuteBits = 0111;
constexpr auto kUnchangedOwner = static_cast<uid_t>(-1);
constexpr auto kUnchangedGroup = static_cast<gid_t>(-1);

// The home of a file made where made is, where no neighbour gives the bits:
// the directory's owner and group, and its bits without the execute bits.
Home DirectoryHome(const File& made) {
  struct stat dir {};
  if (::stat(ParentOf(made.hostPath).c_str(), &dir) != 0) ThrowErrno(errno, made.path);
  return {dir.st_uid, dir.st_gid, dir.st_mode & kPermissionBits & ~kExecuteBits};
}

// Whether the system does not let the change be made at all: an owner only
// root may give, an id or a change the file system cannot hold.
bool Refused(int err) {
  return err == EPERM || err == EINVAL || err == EOPNOTSUPP || err == EROFS;
}

}  // namespace

Home HomeBeside(const File& made, const File& neighbour) {
  Home home = DirectoryHome(made);
  struct stat like {};
  if (::fstat(neighbour.fd, &like) != 0) ThrowErrno(errno, neighbour.path);
  home.bits = like.st_mode & kPermissionBits;
  return home;
}

void MakeAtHome(const File& made, const Home& home) {
  struct stat got {};
  if (::fstat(made.fd, &got) != 0) ThrowErrno(errno, made.path);
  // The bits first, while the file is still the running account's own: that
  // needs no right beyond owning it.
  if ((got.st_mode & 07777) != home.bits && ::fchmod(made.fd, home.bits) != 0 && !Refused(errno))
    ThrowErrno(errno, made.path);
  const uid_t owner = got.st_uid != home.owner ? home.owner : kUnchangedOwner;
  const gid_t group = got.st_gid != home.group ? home.group : kUnchangedGroup;
  if (owner == kUnchangedOwner && group == kUnchangedGroup) return;
  if (::fchown(made.fd, owner, group) == 0) return;
  if (!Refused(errno)) ThrowErrno(errno, made.path);
  // Only root gives a file away; any account may give its file one of its
  // own groups.
  if (owner != kUnchangedOwner && group != kUnchangedGroup &&
      ::fchown(made.fd, kUnchangedOwner, group) != 0 && !Refused(errno))
    ThrowErrno(errno, made.path);
}

void MakeAtHome(const File& made, const std::string& dosNeighbour) {
  Home home = DirectoryHome(made);
  struct stat like {};
  if (::lstat(HostPath(dosNeighbour).c_str(), &like) == 0 && S_ISREG(like.st_mode))
    home.bits = like.st_mode & kPermissionBits;
  MakeAtHome(made, home);
}

}  // namespace files
