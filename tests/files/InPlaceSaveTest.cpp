// Saves that cannot put a new file in the old one's place write the old file in place: these
// tests make the real reasons happen on real file systems (a folder closed to the user, no inode
// left, no room for a second copy, an owner that cannot be given, a refused rename, an
// append-only folder) and check what the user is told and what the file then holds; and an
// in-place save that cannot be done whole (a nearly full disk, a hole in the old file that the
// free space cannot fill, the file-size limit) must leave the old file as it was.
#include "samples/IniFile.h"

#include "LoopFileSystem.h"
#include "SaveHelpers.h"
#include "common/ChildProcess.h"
#include "common/SkipOrFail.h"
#include "platform/AppError.h"

#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::BytesOf;
using test::Holds;
using test::kOldValue;
using test::Save;

struct NearlyFullCase {
  const char* name;
  const char* type; // ext4 reserves space in part where it runs out, ext2 cannot reserve at all,
                    // btrfs writes every overwritten block anew
  int diskKilobytes;
  bool lockedFolder; // a folder the user may not write: the file can only be written in place
  size_t oldLines;   // of 30 bytes each
  size_t points;
  off_t freeBytes;
  bool fits;
};

void PrintTo(const NearlyFullCase& c, std::ostream* os) {
  *os << c.name;
}

class NearlyFullDisk : public ::testing::TestWithParam<NearlyFullCase> {};

// Catches an in-place save on a nearly full disk that damages the file it fails to write: the
// space it took left in the file as zeros and lost to the disk, or the old lines overwritten
// before the disk filled (on btrfs, where an overwritten block takes a new one, the overwrite
// itself fills the disk). A file that fits must hold exactly the new bytes, longer or shorter,
// also where the disk has no room for a second copy beside it.
TEST_P(NearlyFullDisk, InPlaceSaveKeepsTheOldFileOrWritesAllOfTheNew) {
  const NearlyFullCase& c = GetParam();
  const test::LoopFileSystem disk(c.type, c.diskKilobytes);
  if (!disk.Error().isEmpty())
    ORVELLA_SKIP_OR_FAIL() << "no " << c.type << " file system: " << disk.Error().toStdString();
  const std::string folder = disk.Root() + "/folder";
  const std::string target = folder + "/target.txt";
  const std::string old = BytesOf(c.oldLines, kOldValue);
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(chmod(folder.c_str(), c.lockedFolder ? 0755 : 0777), 0);
  test::WriteAll(target, old);
  ASSERT_EQ(chmod(target.c_str(), 0666), 0);
  // In his own folder, the user's own file, which a replacement could stand in for.
  if (!c.lockedFolder) {
    ASSERT_EQ(chown(target.c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
  }
  ASSERT_TRUE(disk.LeaveFree(c.freeBytes));
  const unsigned long long freeBefore = disk.FreeBlocks();

  const std::string message = test::SaveAsAnOrdinaryUser(target, c.points);

  if (c.fits) {
    EXPECT_EQ(message, "(no error)");
    EXPECT_TRUE(Holds(target, BytesOf(c.points)));
  } else {
    EXPECT_EQ(message, "Stream write error");
    EXPECT_TRUE(Holds(target, old));
    EXPECT_EQ(disk.FreeBlocks(), freeBefore);
  }
  EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden),
            QStringList{"target.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    FileSystems, NearlyFullDisk,
    ::testing::Values(
        // 20,000 points need about 600 KB, more than is free; 2,000 fit; 10 shrink the file.
        NearlyFullCase{"Ext4TooLarge", "ext4", 4096, true, 466, 20000, 300 * 1024, false},
        NearlyFullCase{"Ext2TooLarge", "ext2", 4096, true, 466, 20000, 300 * 1024, false},
        NearlyFullCase{"Ext4Grows", "ext4", 4096, true, 466, 2000, 300 * 1024, true},
        NearlyFullCase{"Ext2Grows", "ext2", 4096, true, 466, 2000, 300 * 1024, true},
        NearlyFullCase{"Ext2Shrinks", "ext2", 4096, true, 466, 10, 300 * 1024, true},
        // 550 KB over a 700 KB file overwrite more blocks than the 368 KB free.
        NearlyFullCase{"BtrfsOverwritesMoreThanIsFree", "btrfs", 131072, true, 23333, 18330,
                       368 * 1024, false},
        NearlyFullCase{"BtrfsGrows", "btrfs", 131072, true, 466, 2000, 300 * 1024, true},
        // No room for a 1 MB copy beside a 3 MB file, in a folder open to the user.
        NearlyFullCase{"Ext4NoRoomForASecondCopy", "ext4", 8192, false, 100000, 33333, 300 * 1024,
                       true}),
    [](const auto& info) { return std::string(info.param.name); });

struct HoleCase {
  const char* name;
  const char* type;   // ext4 reserves the hole's blocks; ext2 cannot, and counts them against the
                      // free space
  size_t linesBefore; // old lines before the hole
  off_t holeBytes;
  size_t linesAfter; // none: the hole runs to the end of the file
  size_t points;     // fewer bytes than the old file, more than the lines before the hole
  bool fits;
  off_t freeBytes = 1024 * 1024; // free on the disk when the save begins
};

void PrintTo(const HoleCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr off_t kMiB = 1024 * 1024;

class HoleInTheOldFile : public ::testing::TestWithParam<HoleCase> {};

// Catches an in-place save that takes room only for the bytes beyond the old length, and then
// meets a full disk overwriting a hole within it, which takes new blocks too: the file keeps the
// new lines it got before its old ones, and a file its owner may write but not read cannot have
// its old bytes written back. The save must fail before it changes a byte, give back what it took,
// and leave the hole a hole. A hole that fits in what is free is written over whole.
TEST_P(HoleInTheOldFile, AnOverwriteThatCannotFillTheHoleLeavesTheOldFile) {
  const HoleCase& c = GetParam();
  // A disk of 4 KiB blocks is one block group: where its free blocks lie, and so how many pieces
  // the hole's reservation takes, does not depend on the group a new folder is given at random.
  const test::LoopFileSystem disk(c.type, 16384, {"-b", "4096"});
  if (!disk.Error().isEmpty())
    ORVELLA_SKIP_OR_FAIL() << "no " << c.type << " file system: " << disk.Error().toStdString();
  const std::string folder = disk.Root() + "/folder";
  const std::string target = folder + "/target.txt";
  const std::string other = folder + "/other name.txt";
  const std::string before = BytesOf(c.linesBefore, kOldValue);
  const std::string after = BytesOf(c.linesAfter, kOldValue);
  const std::string old = before + std::string(static_cast<size_t>(c.holeBytes), '\0') + after;
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  // Old lines, a hole, old lines again: the file write-only to its owner, and a second name that
  // keeps it from being replaced.
  const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, before.data(), before.size(), 0), static_cast<ssize_t>(before.size()));
  const auto hole = static_cast<off_t>(before.size());
  ASSERT_EQ(pwrite(fd, after.data(), after.size(), hole + c.holeBytes),
            static_cast<ssize_t>(after.size()));
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(old.size())), 0);
  ASSERT_EQ(fsync(fd), 0);
  ASSERT_LT(lseek(fd, hole, SEEK_HOLE), hole + c.holeBytes);
  close(fd);
  ASSERT_EQ(chown(target.c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
  ASSERT_EQ(chmod(target.c_str(), 0200), 0);
  ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
  ASSERT_TRUE(disk.LeaveFree(c.freeBytes));
  const unsigned long long freeBefore = disk.FreeBlocks();
  struct stat blocksBefore {};
  ASSERT_EQ(stat(target.c_str(), &blocksBefore), 0);

  const std::string message = test::SaveAsAnOrdinaryUser(target, c.points);

  if (c.fits) {
    EXPECT_EQ(message, "(no error)");
    EXPECT_TRUE(Holds(target, BytesOf(c.points)));
    EXPECT_TRUE(Holds(other, BytesOf(c.points)));
  } else {
    EXPECT_EQ(message, "Stream write error");
    EXPECT_TRUE(Holds(target, old));
    EXPECT_EQ(disk.FreeBlocks(), freeBefore);
    struct stat blocksAfter {};
    ASSERT_EQ(stat(target.c_str(), &blocksAfter), 0);
    EXPECT_EQ(blocksAfter.st_blocks, blocksBefore.st_blocks); // the hole takes no blocks
  }
  EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"other name.txt", "target.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    FileSystems, HoleInTheOldFile,
    ::testing::Values(
        // 90 KB of lines, a 4 MiB hole, 90 KB of lines; 3 MB saved over them would fill 2.9 MB of
        // the hole, where 1 MiB is free.
        HoleCase{"Ext4HoleLargerThanIsFree", "ext4", 3000, 4 * kMiB, 3000, 100001, false},
        HoleCase{"Ext2HoleLargerThanIsFree", "ext2", 3000, 4 * kMiB, 3000, 100001, false},
        HoleCase{"Ext4HoleToTheEnd", "ext4", 3000, 4 * kMiB, 0, 100001, false},
        // 2.4 MB over 90 KB, a 2 MiB hole and 90 KB: the file grows, and the hole does not fit
        // in what the growth leaves free.
        HoleCase{"Ext4GrowsOverAHoleLargerThanIsFree", "ext4", 3000, 2 * kMiB, 3000, 80001, false},
        // A 512 KiB hole, all of it overwritten by 660 KB.
        HoleCase{"Ext4HoleSmallerThanIsFree", "ext4", 3000, 512 * 1024, 3000, 22001, true},
        HoleCase{"Ext2HoleSmallerThanIsFree", "ext2", 3000, 512 * 1024, 3000, 22001, true},
        // 60 KiB of lines, an 8 MiB hole, 60 KiB of lines, each a whole number of blocks; 8.5 MB
        // over them fill the hole, and exactly as much is free: the blocks of ext2's block map
        // that take the hole's new blocks are not.
        HoleCase{"Ext2HoleAsLargeAsIsFree", "ext2", 2048, 8 * kMiB, 2048, 283000, false, 8 * kMiB}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeLimitCase {
  const char* name;
  std::string old; // the file's bytes, more than the limit allows
  std::function<std::string(const std::string&)> save; // saves over the file, gives the message
  std::string message;
};

void PrintTo(const SizeLimitCase& c, std::ostream* os) {
  *os << c.name;
}

class SizeLimitBelowTheOldSize : public ::testing::TestWithParam<SizeLimitCase> {};

// Catches an in-place save that overwrites the start of a file and only then meets the file-size
// limit: an old file larger than the limit cannot be written back, so the save must fail before
// it changes a byte, and both of the file's names keep the old bytes. The second name is what
// makes the save go in place.
TEST_P(SizeLimitBelowTheOldSize, FailsBeforeAByteChanges) {
  const SizeLimitCase& c = GetParam();
  QTemporaryDir dir;
  const std::string path = dir.filePath("target").toStdString();
  const std::string other = dir.filePath("other name").toStdString();
  test::WriteAll(path, c.old);
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);

  const std::string message = test::InChild([&] {
    if (!test::LimitFileSize(c.old.size() / 3))
      return std::string("(no file size limit)");
    return c.save(path);
  });

  EXPECT_EQ(message, c.message);
  EXPECT_TRUE(Holds(path, c.old));
  EXPECT_TRUE(Holds(other, c.old));
}

std::string IniLines() {
  std::string lines = "[Camera]\r\nCameraName=Old\r\n";
  for (int i = 0; i < 40; ++i) {
    const std::string n = (i < 10 ? "00" : "0") + std::to_string(i);
    lines += "key" + n + "=precious value number " + n + "\r\n";
  }
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SizeLimitBelowTheOldSize,
    ::testing::Values(SizeLimitCase{"DataFile", BytesOf(10000, kOldValue),
                                    [](const std::string& path) { return Save(path, 5000); },
                                    "Stream write error"},
                      SizeLimitCase{"SettingsFile", IniLines(),
                                    [](const std::string& path) {
                                      try {
                                        samples::IniFile::WriteString(path, "Camera", "CameraName",
                                                                      "New", "UTF-8");
                                      } catch (const platform::AppError& e) {
                                        return std::string(e.what()).substr(0, 18);
                                      }
                                      return std::string("(no error)");
                                    },
                                    "Unable to write to"}),
    [](const auto& info) { return std::string(info.param.name); });

// Catches a save that gives up where no new file can be made beside the target because the
// disk has no inode left: the file is there and writable, so it is written in place.
TEST(InPlaceSave, NoInodeLeftWritesTheFileInPlace) {
  const test::LoopFileSystem disk("ext2", 1024, {"-N", "16"});
  if (!disk.Error().isEmpty())
    ORVELLA_SKIP_OR_FAIL() << "no ext2 file system: " << disk.Error().toStdString();
  const std::string target = disk.Root() + "/target.txt";
  test::WriteAll(target, "old bytes\r\n");
  ASSERT_TRUE(disk.UseEveryInode());
  EXPECT_EQ(Save(target, 100), "(no error)");
  EXPECT_TRUE(Holds(target, BytesOf(100)));
}

// Catches a save refused where the new file cannot be given the old one's owner: another user's
// file in a sticky shared folder, which the user may write but not give away. It is written in
// place and stays its owner's.
TEST(InPlaceSave, AnOwnerThatCannotBeGivenLeavesTheFileToBeWrittenInPlace) {
  if (geteuid() != 0)
    ORVELLA_SKIP_OR_FAIL() << "a file of another user needs the superuser to make it";
  QTemporaryDir dir;
  ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
  const std::string shared = dir.filePath("shared").toStdString();
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string target = shared + "/target.txt";
  test::WriteAll(target, "old bytes\r\n");
  ASSERT_EQ(chmod(target.c_str(), 0666), 0);

  const std::string message = test::SaveAsAnOrdinaryUser(target, 100);

  EXPECT_EQ(message, "(no error)");
  EXPECT_TRUE(Holds(target, BytesOf(100)));
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(QDir(QString::fromStdString(shared)).entryList(QDir::Files | QDir::Hidden),
            QStringList{"target.txt"});
}

// Catches a save that fails where the new file, written and whole, cannot be renamed over the old
// one: a file that is a mount point refuses it (EBUSY). The file is written in place.
TEST(InPlaceSave, ARefusedRenameLeavesTheFileToBeWrittenInPlace) {
  QTemporaryDir dir;
  const std::string source = dir.filePath("source.txt").toStdString();
  const std::string target = dir.filePath("target.txt").toStdString();
  test::WriteAll(source, "old bytes\r\n");
  test::WriteAll(target, "");
  const test::BindMount mount(source, target);
  if (!mount.Error().isEmpty())
    ORVELLA_SKIP_OR_FAIL() << "no mount over a file: " << mount.Error().toStdString();

  EXPECT_EQ(Save(target, 100), "(no error)");
  EXPECT_TRUE(Holds(target, BytesOf(100)));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"source.txt", "target.txt"}));
}

struct AppendOnlyCase {
  const char* name;
  mode_t folderMode;
  bool asItsUser; // the folder's and the file's user saves, not the superuser
};

void PrintTo(const AppendOnlyCase& c, std::ostream* os) {
  *os << c.name;
}

class AppendOnlyFolder : public ::testing::TestWithParam<AppendOnlyCase> {};

// Catches a save into an append-only folder (chattr +a) that leaves a full-size copy beside the
// file after every save: the copy can be made there but neither renamed nor removed. Such a folder
// has the file written in place at once, also where its user may write in it but not list it
// (mode 0333), which is opened only as a place, whose flags the ioctl cannot read.
TEST_P(AppendOnlyFolder, HasTheFileWrittenInPlace) {
  const AppendOnlyCase& c = GetParam();
  const test::LoopFileSystem disk("ext4", 4096);
  if (!disk.Error().isEmpty())
    ORVELLA_SKIP_OR_FAIL() << "no ext4 file system: " << disk.Error().toStdString();
  const std::string folder = disk.Root() + "/folder";
  const std::string target = folder + "/target.txt";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  test::WriteAll(target, "old bytes\r\n");
  ASSERT_EQ(chown(folder.c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
  ASSERT_EQ(chown(target.c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
  ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  int flags = 0;
  ASSERT_EQ(ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
  flags |= FS_APPEND_FL;
  ASSERT_EQ(ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
  close(fd);
  const auto save = [&](size_t points) {
    return c.asItsUser ? test::SaveAsAnOrdinaryUser(target, points) : Save(target, points);
  };

  EXPECT_EQ(save(100), "(no error)");
  EXPECT_EQ(save(200), "(no error)");
  EXPECT_TRUE(Holds(target, BytesOf(200)));
  EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden),
            QStringList{"target.txt"});
}

INSTANTIATE_TEST_SUITE_P(Folders, AppendOnlyFolder,
                         ::testing::Values(AppendOnlyCase{"Listable", 0755, false},
                                           AppendOnlyCase{"UnlistableToItsUser", 0333, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
