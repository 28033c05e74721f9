// A save over an existing file changes its bytes and nothing else: who owns it, its permission
// bits, its extended attributes and access control list, its other names. And the file it
// reaches through a link is the one the system lets the user reach.
#include "files/WholeFile.h"
#include "samples/IniFile.h"

#include "LoopFileSystem.h"
#include "common/SampleFiles.h"
#include "common/SkipOrFail.h"

#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

std::string Attribute(const std::string& path, const char* name) {
  std::string value(256, '\0');
  const ssize_t got = getxattr(path.c_str(), name, value.data(), value.size());
  return got < 0 ? std::string("(none)") : value.substr(0, static_cast<size_t>(got));
}

// An access control list in the kernel's binary form: owner, the user `user`, group, mask and
// others, with the permissions given for each (4 read, 2 write, 1 execute).
std::string AccessList(int owner, uid_t user, int forUser, int group, int mask, int others) {
  struct Entry {
    uint16_t tag, permissions;
    uint32_t id;
  };
  const uint32_t version = 2;
  const std::array<Entry, 5> entries = {{{0x01, uint16_t(owner), UINT32_MAX},
                                         {0x02, uint16_t(forUser), user},
                                         {0x04, uint16_t(group), UINT32_MAX},
                                         {0x10, uint16_t(mask), UINT32_MAX},
                                         {0x20, uint16_t(others), UINT32_MAX}}};
  std::string acl(reinterpret_cast<const char*>(&version), sizeof version);
  acl.append(reinterpret_cast<const char*>(entries.data()), sizeof entries);
  return acl;
}

// The inode flags a file's owner may set and a save must keep: no dump (d), no access times (A).
constexpr int kOwnersFlags = FS_NODUMP_FL | FS_NOATIME_FL;

int FlagsOf(const std::string& path) {
  int flags = 0;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
    flags = -1;
  if (fd >= 0)
    close(fd);
  return flags < 0 ? flags : flags & kOwnersFlags;
}

// The project a file's space is counted to (ext4 with project quotas, XFS); 0 where none.
unsigned ProjectOf(const std::string& path) {
  fsxattr attributes{};
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0 && ioctl(fd, FS_IOC_FSGETXATTR, &attributes) != 0)
    attributes.fsx_projid = 0;
  if (fd >= 0)
    close(fd);
  return attributes.fsx_projid;
}

bool SetProject(const std::string& path, unsigned project) {
  fsxattr attributes{};
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool set =
      fd >= 0 && ioctl(fd, FS_IOC_FSGETXATTR, &attributes) == 0
      && (attributes.fsx_projid = project, ioctl(fd, FS_IOC_FSSETXATTR, &attributes) == 0);
  if (fd >= 0)
    close(fd);
  return set;
}

struct Identity {
  uid_t owner;
  gid_t group;
  mode_t mode;
  nlink_t links;
  std::string note; // the user.note attribute
  std::string acl;  // the access control list's attribute
  int flags;        // the inode flags the owner may set
  unsigned project; // the project its space is counted to
  bool operator==(const Identity&) const = default;
};

void PrintTo(const Identity& i, std::ostream* os) {
  *os << "owner " << i.owner << ", group " << i.group << ", mode " << std::oct << i.mode << std::dec
      << ", links " << i.links << ", note \"" << i.note << "\", acl of " << i.acl.size()
      << " bytes, flags " << std::hex << i.flags << std::dec << ", project " << i.project;
}

Identity IdentityOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return {info.st_uid,
          info.st_gid,
          info.st_mode & 07777,
          info.st_nlink,
          Attribute(path, "user.note"),
          Attribute(path, "system.posix_acl_access"),
          FlagsOf(path),
          ProjectOf(path)};
}

struct KeepCase {
  const char* name;
  bool needsSuperuser;
  std::function<bool(const std::string&)> prepare; // makes the file's identity
  bool settingsFile;  // saved as the settings file rather than as a data file
  const char* disk{}; // where set, the file lies on a disk of its own of this type
};

void PrintTo(const KeepCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplaceKeeps : public ::testing::TestWithParam<KeepCase> {};

// Catches a save that replaces the file by a new one of the saver's own: the superuser's save
// taking a user's file from him, a second hard link left with the old bytes, the attributes, the
// access control list or the inode flags dropped, or the folder's default access control list
// given to the file, letting in a user the file shut out. The settings file is saved the same way.
TEST_P(ReplaceKeeps, TheFilesIdentity) {
  const KeepCase& c = GetParam();
  if (c.needsSuperuser && geteuid() != 0)
    ORVELLA_SKIP_OR_FAIL() << "a file of another user needs the superuser to make it";
  if (c.disk && geteuid() != 0)
    ORVELLA_SKIP_OR_FAIL() << "mounting a disk needs the superuser";
  QTemporaryDir dir;
  std::optional<test::LoopFileSystem> disk;
  if (c.disk) {
    disk.emplace(c.disk, 300 * 1024); // the smallest XFS
    if (!disk->Error().isEmpty())
      ORVELLA_SKIP_OR_FAIL() << "no " << c.disk << " disk: " << disk->Error().toStdString();
  }
  const std::string path =
      disk ? disk->Root() + "/Orvella.ini" : dir.filePath("Orvella.ini").toStdString();
  test::WriteAll(path, "[Camera]\r\nName=Old\r\n");
  if (!c.prepare(path))
    ORVELLA_SKIP_OR_FAIL() << "this file system does not keep what the case needs";
  const Identity before = IdentityOf(path);

  if (c.settingsFile) {
    samples::IniFile::WriteString(path, "Camera", "Name", "New", "UTF-8");
    EXPECT_EQ(test::ReadAll(path), "[Camera]\r\nName=New\r\n");
  } else {
    EXPECT_FALSE(files::WholeFile::Replace(path, "new bytes\r\n"));
    EXPECT_EQ(test::ReadAll(path), "new bytes\r\n");
  }
  EXPECT_EQ(IdentityOf(path), before);
  // The other name of a file with two sees the new bytes too.
  if (access((path + ".other").c_str(), F_OK) == 0) {
    EXPECT_EQ(test::ReadAll(path + ".other"), test::ReadAll(path));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ReplaceKeeps,
    ::testing::Values(
        KeepCase{"AnotherUsersFile", true,
                 [](const std::string& p) {
                   return chown(p.c_str(), kNobody, kNobody) == 0 && chmod(p.c_str(), 0640) == 0;
                 },
                 false},
        KeepCase{"AnotherUsersSettingsFile", true,
                 [](const std::string& p) {
                   return chown(p.c_str(), kNobody, kNobody) == 0 && chmod(p.c_str(), 0600) == 0;
                 },
                 true},
        KeepCase{"SecondHardLink", false,
                 [](const std::string& p) { return link(p.c_str(), (p + ".other").c_str()) == 0; },
                 false},
        KeepCase{"AttributesAndAccessList", false,
                 [](const std::string& p) {
                   // user::rw-, user:nobody:r--, group::r--, mask::r--, other::---
                   const std::string acl = AccessList(6, kNobody, 4, 4, 4, 0);
                   return setxattr(p.c_str(), "user.note", "kept", 4, 0) == 0
                          && setxattr(p.c_str(), "system.posix_acl_access", acl.data(), acl.size(),
                                      0)
                                 == 0;
                 },
                 false},
        KeepCase{"FolderWithADefaultAccessList", false,
                 [](const std::string& p) {
                   // A file without a list, in a folder whose default list lets user 1234 write
                   // (user::rwx, user:1234:rwx, group::r-x, mask::rwx, other::r-x).
                   const std::string folder = p.substr(0, p.rfind('/'));
                   const std::string acl = AccessList(7, 1234, 7, 5, 7, 5);
                   return chmod(p.c_str(), 0664) == 0
                          && setxattr(folder.c_str(), "system.posix_acl_default", acl.data(),
                                      acl.size(), 0)
                                 == 0;
                 },
                 false},
        KeepCase{"InodeFlags", false,
                 [](const std::string& p) {
                   const int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
                   int flags = 0;
                   const bool set =
                       fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
                       && (flags |= kOwnersFlags, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
                   if (fd >= 0)
                     close(fd);
                   return set;
                 },
                 false},
        KeepCase{"Project", true, [](const std::string& p) { return SetProject(p, 42); }, false,
                 "xfs"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets fs.protected_symlinks for as long as it lives, and puts the old value back.
class ProtectedSymlinks {
public:
  ProtectedSymlinks() {
    std::ifstream("/proc/sys/fs/protected_symlinks") >> old_;
    set_ =
        old_ == "1" || static_cast<bool>(std::ofstream("/proc/sys/fs/protected_symlinks") << "1");
  }
  ~ProtectedSymlinks() {
    if (set_ && old_ != "1")
      std::ofstream("/proc/sys/fs/protected_symlinks") << old_;
  }
  bool On() const { return set_; }

private:
  std::string old_;
  bool set_ = false;
};

// Catches links resolved by the program instead of the kernel: with fs.protected_symlinks on,
// the kernel refuses to follow another user's link in a sticky world-writable folder (/tmp),
// for the superuser too, so a save through it must fail and leave the file it leads to alone;
// a link the kernel follows is followed, and stays a link, also where its file is still to make
// (then by the same rules, which the save applies itself there).
TEST(ReplaceFollowsLinks, AsTheKernelFollowsThem) {
  if (geteuid() != 0)
    ORVELLA_SKIP_OR_FAIL() << "a link of another user needs the superuser to make it";
  const ProtectedSymlinks protection;
  if (!protection.On())
    ORVELLA_SKIP_OR_FAIL() << "fs.protected_symlinks cannot be switched on here";
  QTemporaryDir dir;
  const std::string target = dir.filePath("target.txt").toStdString();
  const std::string shared = dir.filePath("shared").toStdString();
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string theirs = shared + "/theirs.txt";
  const std::string ours = shared + "/ours.txt";
  ASSERT_EQ(symlink(target.c_str(), theirs.c_str()), 0);
  ASSERT_EQ(lchown(theirs.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(symlink(target.c_str(), ours.c_str()), 0);
  test::WriteAll(target, "old bytes\r\n");

  const std::optional<files::FileFailure> refused =
      files::WholeFile::Replace(theirs, "new bytes\r\n");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->step, files::FileFailure::Step::Open);
  EXPECT_EQ(refused->error, EACCES);
  EXPECT_EQ(test::ReadAll(target), "old bytes\r\n");

  EXPECT_FALSE(files::WholeFile::Replace(ours, "new bytes\r\n"));
  EXPECT_EQ(test::ReadAll(target), "new bytes\r\n");
  struct stat info {};
  ASSERT_EQ(lstat(ours.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));

  // A link to a file not made yet makes that file.
  const std::string later = dir.filePath("later.txt").toStdString();
  const std::string toLater = shared + "/later.txt";
  ASSERT_EQ(symlink(later.c_str(), toLater.c_str()), 0);
  EXPECT_FALSE(files::WholeFile::Replace(toLater, "new bytes\r\n"));
  EXPECT_EQ(test::ReadAll(later), "new bytes\r\n");
  ASSERT_EQ(lstat(toLater.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));

  // Another user's link to a file not made yet is refused too, and makes nothing.
  const std::string never = dir.filePath("never.txt").toStdString();
  const std::string theirsToNever = shared + "/never.txt";
  ASSERT_EQ(symlink(never.c_str(), theirsToNever.c_str()), 0);
  ASSERT_EQ(lchown(theirsToNever.c_str(), kNobody, kNobody), 0);
  const std::optional<files::FileFailure> refusedNew =
      files::WholeFile::Replace(theirsToNever, "new bytes\r\n");
  ASSERT_TRUE(refusedNew);
  EXPECT_EQ(refusedNew->step, files::FileFailure::Step::Open);
  EXPECT_EQ(refusedNew->error, EACCES);
  EXPECT_NE(access(never.c_str(), F_OK), 0);
}

} // namespace
