// Saves over a file on a file system that copies on write, where overwriting a block takes a new
// one: writing the file in place needs as much new room as a copy of it. These tests make a
// quota (a btrfs qgroup limit, which the free space the system reports does not show) refuse the
// room, and check what the user is told and what the file's names then hold; and where the room
// is there, that a file that must keep its inode holds exactly the new bytes, on btrfs and on XFS
// where the file shares its blocks.
#include "LoopFileSystem.h"
#include "SaveHelpers.h"
#include "common/ChildProcess.h"
#include "common/SkipOrFail.h"
#include "files/WholeFile.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::BytesOf;
using test::Holds;
using test::kOldValue;
using test::Save;

// Turns quotas on for the btrfs disk at root and makes the subvolume vol in it; empty where that
// worked, otherwise why not.
QString MakeSubvolumeWithQuota(const std::string& root) {
  const QString disk = QString::fromStdString(root);
  QString error = test::RunCommand("btrfs", {"quota", "enable", disk});
  if (error.isEmpty())
    error = test::RunCommand("btrfs", {"subvolume", "create", disk + "/vol"});
  return error;
}

// Limits what the subvolume vol of the btrfs disk at root may hold to bytes, with the space its
// files take already counted.
QString LimitSubvolume(const std::string& root, unsigned long long bytes) {
  const QString disk = QString::fromStdString(root);
  sync();
  QString error =
      test::RunCommand("btrfs", {"qgroup", "limit", QString::number(bytes), disk + "/vol"});
  if (error.isEmpty())
    error = test::RunCommand("btrfs", {"quota", "rescan", "-w", disk});
  return error;
}

struct QuotaCase {
  const char* name;
  bool secondName;     // a hard link in the same folder: the file must keep its inode
  size_t oldLines;     // of 30 bytes each
  size_t points;       // saved over them
  size_t roomForSaves; // what the limit allows beyond the old file's own bytes
  bool fits;
  bool noCopyOnWrite = false; // the file is set not to copy on write (chattr +C)
};

// Sets the empty file at path not to copy on write: btrfs then overwrites its blocks where they
// lie, as other file systems do. A folder so set gives the setting to the files made in it.
bool SetNoCopyOnWrite(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  int flags = 0;
  const bool set = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
                   && (flags |= FS_NOCOW_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  if (fd >= 0)
    close(fd);
  return set;
}

// The inode flags (chattr) of the file at path; -1 where they cannot be read.
int InodeFlags(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  int flags = -1;
  if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
    flags = -1;
  if (fd >= 0)
    close(fd);
  return flags;
}

void PrintTo(const QuotaCase& c, std::ostream* os) {
  *os << c.name;
}

class QuotaOnACopyOnWriteDisk : public ::testing::TestWithParam<QuotaCase> {};

// Catches a save that, finding no room under a quota for a copy of the file (to make it at all,
// or to write it), writes the file in place instead: there the overwritten blocks take as much new
// room as the copy did, the quota stops the overwrite half way, and the file keeps the new lines it
// got before its old ones. The save must fail with the old bytes under every name of the file. And
// where the quota leaves room for a copy, a file with a second name, which cannot be replaced, must
// hold exactly the new bytes under both names, whether they are fewer or more than the old (a
// length not a whole number of blocks, so the copy's last part block is taken over too). A file set
// not to copy on write needs no new room to be overwritten, and is saved in place under the same
// quota.
TEST_P(QuotaOnACopyOnWriteDisk, KeepsTheOldFileOrWritesAllOfTheNew) {
  const QuotaCase& c = GetParam();
  const test::LoopFileSystem disk("btrfs", 131072);
  if (!disk.Error().isEmpty())
    ORVELLA_SKIP_OR_FAIL() << "no btrfs file system: " << disk.Error().toStdString();
  if (const QString error = MakeSubvolumeWithQuota(disk.Root()); !error.isEmpty())
    ORVELLA_SKIP_OR_FAIL() << "no btrfs quota: " << error.toStdString();
  // His own folder, and his own file in it.
  const std::string folder = disk.Root() + "/vol/folder";
  const std::string target = folder + "/target.txt";
  const std::string other = folder + "/other name.txt";
  const std::string old = BytesOf(c.oldLines, kOldValue);
  const std::string saved = BytesOf(c.points);
  ASSERT_NE(saved.size() % 4096, 0u);
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(chown(folder.c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
  if (c.noCopyOnWrite) {
    test::WriteAll(target, "");
    ASSERT_TRUE(SetNoCopyOnWrite(target));
  }
  test::WriteAll(target, old);
  ASSERT_EQ(chown(target.c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
  ASSERT_EQ(chmod(target.c_str(), 0644), 0);
  if (c.secondName) {
    ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
  }
  if (const QString error = LimitSubvolume(disk.Root(), old.size() + c.roomForSaves);
      !error.isEmpty())
    ORVELLA_SKIP_OR_FAIL() << "no btrfs quota limit: " << error.toStdString();
  struct stat before {};
  ASSERT_EQ(stat(target.c_str(), &before), 0);

  const std::string message = test::SaveAsAnOrdinaryUser(target, c.points);

  const std::string& expected = c.fits ? saved : old;
  EXPECT_EQ(message, c.fits ? "(no error)" : "Stream write error");
  EXPECT_TRUE(Holds(target, expected));
  if (c.secondName) {
    EXPECT_TRUE(Holds(other, expected));
  }
  // The same file, still his, with its names.
  struct stat after {};
  ASSERT_EQ(stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, test::kUnprivilegedId);
  EXPECT_EQ(after.st_nlink, before.st_nlink);
  EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden),
            c.secondName ? QStringList({"other name.txt", "target.txt"})
                         : QStringList({"target.txt"}));
}

constexpr size_t kMiB = 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Saves, QuotaOnACopyOnWriteDisk,
    ::testing::Values(
        // 3.6 MB of old lines, 3.3 MB saved over them, 1 MiB left under the limit.
        QuotaCase{"OwnFileNoRoomForACopy", false, 120000, 110001, kMiB, false},
        QuotaCase{"SecondNameNoRoomForACopy", true, 120000, 110001, kMiB, false},
        // 1.5 MB of old lines, 3 MB saved over them, a few KiB left under the limit: the quota
        // refuses to make the copy at all, or then to write it.
        QuotaCase{"OwnFileRoomFor24KiB", false, 50000, 100001, 24 * 1024, false},
        QuotaCase{"OwnFileRoomFor40KiB", false, 50000, 100001, 40 * 1024, false},
        QuotaCase{"OwnFileRoomFor56KiB", false, 50000, 100001, 56 * 1024, false},
        QuotaCase{"OwnFileRoomFor96KiB", false, 50000, 100001, 96 * 1024, false},
        QuotaCase{"SecondNameRoomFor40KiB", true, 50000, 100001, 40 * 1024, false},
        QuotaCase{"SecondNameRoomFor56KiB", true, 50000, 100001, 56 * 1024, false},
        // Room for a copy and more: the file takes over the copy's blocks, 3.3 MB or 4.5 MB.
        QuotaCase{"SecondNameShrinks", true, 120000, 110001, 8 * kMiB, true},
        QuotaCase{"SecondNameGrows", true, 120000, 150001, 8 * kMiB, true},
        // No room for a copy, but none needed where the blocks are overwritten where they lie.
        QuotaCase{"OwnFileNotCopiedOnWrite", false, 120000, 110001, kMiB, true, true},
        QuotaCase{"SecondNameNotCopiedOnWrite", true, 120000, 110001, kMiB, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Catches a save over a file that copies on write in a btrfs folder set not to (chattr +C) after
// the file was made there: the copy took the folder's setting, btrfs refused to clone between the
// two kinds, and the file was written in place, on a disk where the overwritten blocks take new
// ones that a quota or a full disk can refuse half way. The file, which must keep its inode (it
// has a second name), must take the copy's extents and hold exactly the new bytes, and still copy
// on write.
TEST(NoCopyOnWriteFolder, AFileMadeBeforeTheSettingIsClonedOver) {
  const test::LoopFileSystem disk("btrfs", 131072);
  if (!disk.Error().isEmpty())
    ORVELLA_SKIP_OR_FAIL() << "no btrfs file system: " << disk.Error().toStdString();
  const std::string folder = disk.Root() + "/folder";
  const std::string target = folder + "/target.txt";
  const std::string other = folder + "/other name.txt";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  test::WriteAll(target, BytesOf(2000, kOldValue));
  ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
  ASSERT_TRUE(SetNoCopyOnWrite(folder));
  bool inPlace = false;
  files::WholeFile::pauseForTests = [&](std::string_view step) {
    inPlace = inPlace || step == "overwriting";
  };

  const std::string message = Save(target, 3001);

  files::WholeFile::pauseForTests = nullptr;
  EXPECT_EQ(message, "(no error)");
  EXPECT_FALSE(inPlace) << "written in place";
  EXPECT_TRUE(Holds(target, BytesOf(3001)));
  EXPECT_TRUE(Holds(other, BytesOf(3001)));
  EXPECT_FALSE(InodeFlags(target) & FS_NOCOW_FL);
  EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"other name.txt", "target.txt"}));
}

// Catches a save over an XFS file that shares its blocks with a copy of it (cp --reflink) and
// cannot be replaced (it has a second name): the file must hold exactly the new bytes under both
// names, fewer or more than the old, and keep its inode, while the copy keeps its own bytes.
TEST(SharedBlocksOnXfs, TheFileTakesTheNewBytesAndTheCopyKeepsItsOwn) {
  const test::LoopFileSystem disk("xfs", 300 * 1024);
  if (!disk.Error().isEmpty())
    ORVELLA_SKIP_OR_FAIL() << "no XFS file system: " << disk.Error().toStdString();
  const std::string target = disk.Root() + "/target.txt";
  const std::string other = disk.Root() + "/other name.txt";
  const std::string copy = disk.Root() + "/copy.txt";
  test::WriteAll(target, BytesOf(120000, kOldValue));
  ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
  struct stat before {};
  ASSERT_EQ(stat(target.c_str(), &before), 0);

  for (const size_t points : {110001, 150001}) {
    SCOPED_TRACE(points);
    const std::string old = test::ReadAll(target);
    const QString copied = test::RunCommand(
        "cp", {"--reflink=always", QString::fromStdString(target), QString::fromStdString(copy)});
    ASSERT_TRUE(copied.isEmpty()) << copied.toStdString();

    EXPECT_EQ(Save(target, points), "(no error)");

    EXPECT_TRUE(Holds(target, BytesOf(points)));
    EXPECT_TRUE(Holds(other, BytesOf(points)));
    EXPECT_TRUE(Holds(copy, old));
    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  EXPECT_EQ(QDir(QString::fromStdString(disk.Root())).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"copy.txt", "other name.txt", "target.txt"}));
}

} // namespace
