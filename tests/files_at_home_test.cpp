// Files the run makes on the board made the board's own: the permission bits
// of their neighbour, the owner and group of their directory, and what an
// account that is not root may and may not give.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/at_home.h"
#include "files/file.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteBytes;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr gid_t kBoardGroup = 4242;  // a group nobody is made a member of below
constexpr gid_t kOtherGroup = 4243;

// The umask the tests make their files under: a new file is 0644 unless
// MakeAtHome changes it.
struct Umask {
  mode_t saved = ::umask(022);
  ~Umask() { ::umask(saved); }
};

struct Status {
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t bits = 0;  // all of them, setuid, setgid and sticky too
};

Status StatusOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

// A new file in dir, as the run makes one.
files::File Made(const fs::path& dir) {
  return files::OpenFile((dir / "00003.MES").string(), files::OpenMode::kCreateNew);
}

TEST(AtHome, ANewFileTakesTheBitsOfTheOpenNeighbour) {
  Umask umask;
  const struct {
    mode_t neighbour, made;
  } cases[] = {
      {0640, 0640},  {0664, 0664},  {0600, 0600},
      {0444, 0444},  {0755, 0755},                  // execute bits as the neighbour has them
      {04755, 0755}, {02664, 0664}, {01666, 0666},  // never setuid, setgid or sticky
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.neighbour));
    TempDir dir;
    WriteBytes(dir / "MESSAGE.CTL", "control");
    ASSERT_EQ(::chmod((dir / "MESSAGE.CTL").c_str(), c.neighbour), 0);
    files::File control = files::OpenFile((dir / "MESSAGE.CTL").string(), files::OpenMode::kRead);
    files::File made = Made(dir.path);
    files::MakeAtHome(made, files::HomeBeside(made, control));
    EXPECT_EQ(StatusOf(dir / "00003.MES").bits, c.made);
    EXPECT_EQ(StatusOf(dir / "MESSAGE.CTL").bits, c.neighbour);
  }
}

TEST(AtHome, ANewFileTakesTheBitsOfTheFileItReplacesElseTheDirectorysWithoutExecute) {
  Umask umask;
  const fs::path kNone;
  const struct {
    const char* what;
    mode_t dir;
    mode_t replaced;  // 0: nothing stands at the name
    bool link;        // a link to a file of those bits stands there
    bool directory;   // a directory stands there
    mode_t made;
  } cases[] = {
      {"a bulletin of its own bits", 0775, 0604, false, false, 0604},
      {"a bulletin readable by its owner only", 0755, 0600, false, false, 0600},
      {"nothing: the directory's read and write bits", 0775, 0, false, false, 0664},
      {"nothing in a private directory", 0750, 0, false, false, 0640},
      {"nothing in a setgid directory", 02770, 0, false, false, 0660},
      {"nothing in a sticky directory open to all", 01777, 0, false, false, 0666},
      {"a link, never followed: the directory's", 0775, 0600, true, false, 0664},
      {"a directory: the directory's", 0770, 0, false, true, 0660},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root;
    const fs::path dir = root / "bulletins";
    fs::create_directories(dir);
    const fs::path bulletin = dir / "BIRTHDAY.BBS";
    if (c.link) {
      WriteBytes(root / "elsewhere", "x");
      ASSERT_EQ(::chmod((root / "elsewhere").c_str(), c.replaced), 0);
      fs::create_symlink(root / "elsewhere", bulletin);
    } else if (c.directory) {
      fs::create_directory(bulletin);
    } else if (c.replaced != 0) {
      WriteBytes(bulletin, "yesterday's");
      ASSERT_EQ(::chmod(bulletin.c_str(), c.replaced), 0);
    }
    ASSERT_EQ(::chmod(dir.c_str(), c.dir), 0);
    files::File made = files::CreateUniqueFile((dir / "BIRTHDAY.BBS.~tmp").string());
    // The name is found whatever its letter case, as the rename finds it.
    files::MakeAtHome(made, (dir / "birthday.bbs").string());
    EXPECT_EQ(StatusOf(made.hostPath).bits, c.made);
  }
}

TEST(AtHome, AsRootANewFileTakesTheDirectorysOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give files to other accounts";
  Umask umask;
  const struct {
    uid_t uid;
    gid_t gid;
    mode_t dir;
  } cases[] = {
      {kNobody, kNogroup, 0775},  // the board's account
      {0, kBoardGroup, 0775},     // root's, the board's group
      {kNobody, 0, 0755},         // the account, root's group
      {0, 0, 0755},               // root's: nothing changes
      {kNobody, kBoardGroup, 02775},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.uid) + ":" + std::to_string(c.gid));
    TempDir dir;
    WriteBytes(dir / "MESSAGE.CTL", "control");
    ASSERT_EQ(::chmod((dir / "MESSAGE.CTL").c_str(), 0660), 0);
    ASSERT_EQ(::chown(dir.path.c_str(), c.uid, c.gid), 0);
    ASSERT_EQ(::chmod(dir.path.c_str(), c.dir), 0);
    files::File control = files::OpenFile((dir / "MESSAGE.CTL").string(), files::OpenMode::kRead);
    files::File made = Made(dir.path);
    files::MakeAtHome(made, files::HomeBeside(made, control));
    const Status status = StatusOf(dir / "00003.MES");
    EXPECT_EQ(status.uid, c.uid);
    EXPECT_EQ(status.gid, c.gid);
    EXPECT_EQ(status.bits, 0660u);  // the bits stay once the file is given away
  }
}

// Run as nobody, a member of kBoardGroup besides its own: another account's
// directory leaves the file nobody's, and gives it the directory's group only
// where nobody is in it. Nothing of this stops the run.
TEST(AtHome, AnAccountNotRootKeepsTheOwnerAndGivesOnlyAGroupItIsIn) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to become another account";
  const struct {
    uid_t uid;
    gid_t gid;
    uid_t madeUid;
    gid_t madeGid;
  } cases[] = {
      {0, 0, kNobody, kNogroup},
      {0, kBoardGroup, kNobody, kBoardGroup},
      {4300, kBoardGroup, kNobody, kBoardGroup},
      {0, kOtherGroup, kNobody, kNogroup},
      {kNobody, kNogroup, kNobody, kNogroup},
  };
  TempDir root;
  ASSERT_EQ(::chmod(root.path.c_str(), 0755), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.uid) + ":" + std::to_string(c.gid));
    const fs::path dir = root / (std::to_string(c.uid) + "-" + std::to_string(c.gid));
    fs::create_directory(dir);
    ASSERT_EQ(::chown(dir.c_str(), c.uid, c.gid), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    const std::string made = testing_support::TextFromChild([&] {
      const gid_t groups[] = {kBoardGroup};
      if (::setgroups(1, groups) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0)
        return std::string("could not become nobody");
      ::umask(022);
      files::File file = files::CreateUniqueFile((dir / "BIRTHDAY.BBS.~tmp").string());
      files::MakeAtHome(file, (dir / "BIRTHDAY.BBS").string());
      return file.hostPath;
    });
    ASSERT_EQ(made.rfind(dir.string(), 0), 0u) << made;
    const Status status = StatusOf(made);
    EXPECT_EQ(status.uid, c.madeUid);
    EXPECT_EQ(status.gid, c.madeGid);
    EXPECT_EQ(status.bits, 0666u);  // the directory's without execute
  }
}

}  // namespace
