// A save reports success only once the new file is lasting on the disk, and a save that fails
// leaves the old file there as it was. These tests look at the disk itself, not only at what the
// running system shows: a file system mounted again after a device that failed its writes or
// after it turned read-only on an error, and a copy of a disk image taken right after a save,
// which is what a crash would leave.
#include "LoopFileSystem.h"
#include "SaveHelpers.h"
#include "common/ChildProcess.h"
#include "common/SkipOrFail.h"
#include "files/WholeFile.h"

#include <QDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::BytesOf;
using test::Holds;
using test::kOldValue;
using test::Save;

// Flushes all that the file system at path holds to its disk.
bool FlushToDisk(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool flushed = syncfs(fd) == 0;
  return close(fd) == 0 && flushed;
}

QStringList FilesIn(const std::string& folder) {
  return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden);
}

// Catches a save that took a flush the device failed for "no room for a second copy" and wrote
// the old file in place instead, on that same failing device: the file system has room, the
// device under it (an image on a full tmpfs) has not. The in-place write met the same failures
// and left the new lines followed by the old file's last ones on the disk. A failed flush must
// fail the save with the old file as it was, as the system shows it and as the disk holds it
// when mounted again.
TEST(FailingDevice, AFailedFlushLeavesTheOldFileOnTheDisk) {
  // A 64 MB file system with plenty of room, on a 24 MB device, in blocks of the tmpfs's page
  // size: each block not written before takes a page of it. Mounted so that what reaches the
  // device does not hang on timing: each write() takes its blocks through the journal at once
  // (nodelalloc), and the journal is committed only when a save flushes (commit=300).
  test::LoopFileSystem disk("ext4", 64 * 1024, {"-b", "4096"}, 24 * 1024);
  if (!disk.Error().isEmpty() || !disk.Remount("nodelalloc,commit=300"))
    ORVELLA_SKIP_OR_FAIL() << "no ext4 file system on a tmpfs: " << disk.Error().toStdString();
  const std::string folder = disk.Root() + "/folder";
  const std::string target = folder + "/target.txt";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // 6 MB, shortened by the 4 MB save.
  const std::string old = BytesOf(200000, kOldValue);
  test::WriteAll(target, old);
  ASSERT_TRUE(FlushToDisk(target));
  // About 1 MB left for the device: far less than the 4 MB save.
  ASSERT_TRUE(disk.FillStore(1 << 20));

  EXPECT_EQ(Save(target, 133333), "Stream write error");

  EXPECT_TRUE(Holds(target, old));
  ASSERT_TRUE(disk.EmptyStore());
  ASSERT_TRUE(disk.Remount()) << disk.Error().toStdString();
  EXPECT_TRUE(Holds(target, old));
  EXPECT_EQ(FilesIn(folder), QStringList{"target.txt"});
}

struct UnlistableCase {
  const char* name;
  bool existing; // a file of the user's own is there already, with old bytes
};

void PrintTo(const UnlistableCase& c, std::ostream* os) {
  *os << c.name;
}

class UnlistableFolder : public ::testing::TestWithParam<UnlistableCase> {};

// Catches a save into a folder the user may write in but not list (mode 0333) that reports
// success before the new name is on the disk: such a folder can be opened only as a place, which
// cannot be flushed, and the flush was left out. A crash right after the save then lost the new
// file, or brought the old one back. The disk's journal is committed only every five minutes, so
// only the save's own flushes put anything on the disk before the copy of it is taken.
TEST_P(UnlistableFolder, ASavedFileIsOnTheDiskWhenTheSaveReturns) {
  const UnlistableCase& c = GetParam();
  test::LoopFileSystem disk("ext4", 8 * 1024);
  if (!disk.Error().isEmpty() || !disk.Remount("commit=300"))
    ORVELLA_SKIP_OR_FAIL() << "no ext4 file system: " << disk.Error().toStdString();
  const std::string folder = disk.Root() + "/folder";
  const std::string target = folder + "/target.txt";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  if (c.existing) {
    test::WriteAll(target, BytesOf(1000, kOldValue));
    ASSERT_EQ(chown(target.c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
  }
  ASSERT_EQ(chmod(folder.c_str(), 0333), 0);
  ASSERT_TRUE(FlushToDisk(folder));

  // The superuser may list any folder: the save is made as an ordinary user.
  const std::string message = test::SaveAsAnOrdinaryUser(target, 2000);
  const std::unique_ptr<test::LoopFileSystem> crashed = disk.Snapshot();

  ASSERT_EQ(message, "(no error)");
  if (!crashed->Error().isEmpty())
    ORVELLA_SKIP_OR_FAIL() << "no copy of the disk: " << crashed->Error().toStdString();
  EXPECT_TRUE(Holds(crashed->Root() + "/folder/target.txt", BytesOf(2000)));
}

INSTANTIATE_TEST_SUITE_P(Saves, UnlistableFolder,
                         ::testing::Values(UnlistableCase{"NewFile", false},
                                           UnlistableCase{"SavedOver", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedSyncCase {
  const char* name;
  bool secondName; // the file keeps its inode and is written in place
  size_t points;   // saved over 2,000 old lines
  int sync;        // the save's flush (1, 2 ...) before which the file system fails
  // Whether the disk keeps the old file: an in-place save whose first flush was done has that
  // step (the growth, or the overwrite) on the disk, which a read-only disk lets it undo no more.
  bool oldOnDisk;
};

void PrintTo(const RefusedSyncCase& c, std::ostream* os) {
  *os << c.name;
}

using RefusedSync = test::SeamTest<RefusedSyncCase>;

// Catches a save that takes a flush refused with EROFS for one that is done: an ext4 disk mounted
// errors=remount-ro that finds an error turns read-only, and answers every flush so, bytes just
// written among them; the user was told the save was done while the disk kept the old file. The
// disk fails between a write of the save and its flush: each flush in turn, of the copy or the
// file written in place, and of the folder. The save must fail, and where nothing of it was on
// the disk yet, the disk, mounted again, hold the old file under every name.
TEST_P(RefusedSync, AFlushRefusedAsReadOnlyFailsTheSave) {
  const RefusedSyncCase& c = GetParam();
  test::LoopFileSystem disk("ext4", 8 * 1024);
  if (!disk.Error().isEmpty() || !disk.Remount("errors=remount-ro,commit=300"))
    ORVELLA_SKIP_OR_FAIL() << "no ext4 file system: " << disk.Error().toStdString();
  const std::string target = disk.Root() + "/target.txt";
  const std::string other = disk.Root() + "/other name.txt";
  const std::string old = BytesOf(2000, kOldValue);
  test::WriteAll(target, old);
  if (c.secondName) {
    ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
  }
  ASSERT_TRUE(FlushToDisk(target));
  int syncs = 0;
  bool failed = false;
  files::WholeFile::pauseForTests = [&](std::string_view step) {
    if (step == "syncing" && ++syncs == c.sync)
      failed = disk.FailWithAnError();
  };

  const std::string message = Save(target, c.points);

  files::WholeFile::pauseForTests = nullptr;
  ASSERT_TRUE(failed) << "the file system did not fail, after " << syncs << " flushes";
  EXPECT_EQ(message, "Stream write error");
  ASSERT_TRUE(disk.Remount()) << disk.Error().toStdString();
  if (c.oldOnDisk) {
    EXPECT_TRUE(Holds(target, old));
  }
  if (c.oldOnDisk && c.secondName) {
    EXPECT_TRUE(Holds(other, old));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, RefusedSync,
    ::testing::Values(RefusedSyncCase{"OneNameTheCopy", false, 1000, 1, true},
                      RefusedSyncCase{"OneNameTheFolder", false, 1000, 2, true},
                      RefusedSyncCase{"TwoNamesShorterTheOverwrite", true, 1000, 1, true},
                      RefusedSyncCase{"TwoNamesShorterTheCut", true, 1000, 2, false},
                      RefusedSyncCase{"TwoNamesLongerTheGrowth", true, 3000, 1, true},
                      RefusedSyncCase{"TwoNamesLongerTheOverwrite", true, 3000, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
