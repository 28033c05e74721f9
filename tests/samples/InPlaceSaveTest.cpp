// Saves that cannot put a new file in the old one's place write the old file in place: these
// tests make the real reasons happen on real file systems (a folder closed to the user, no inode
// left, a sticky shared folder) and check what the user is told and what the file then holds.
#include "samples/DataFileWriter.h"

#include "ChildProcess.h"
#include "LoopFileSystem.h"
#include "SampleFiles.h"
#include "platform/AppError.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

const platform::FormatSettings kUs = platform::FormatSettings::EnglishUnitedStates();

// count points of about 30 bytes a line.
std::string Save(const std::string& path, size_t count) {
  const std::vector<double> x(count, 0.5);
  const std::vector<double> y(count, 123.456);
  try {
    samples::DataFileWriter(kUs).Write(path, x, y);
  } catch (const platform::AppError& e) {
    return e.what();
  }
  return "(no error)";
}

// Compares whole files without printing thousands of lines when they differ.
::testing::AssertionResult Holds(const std::string& path, const std::string& bytes) {
  const std::string held = test::ReadAll(path);
  if (held == bytes)
    return ::testing::AssertionSuccess();
  const auto differ = std::mismatch(held.begin(), held.end(), bytes.begin(), bytes.end());
  return ::testing::AssertionFailure()
         << path << " holds " << held.size() << " bytes where " << bytes.size()
         << " are expected; they differ from byte " << (differ.first - held.begin());
}

std::string BytesOf(size_t count) {
  const std::vector<double> x(count, 0.5);
  const std::vector<double> y(count, 123.456);
  return samples::DataFileWriter(kUs).BuildBytes(x, y);
}

struct NearlyFullCase {
  const char* name;
  const char* type; // ext4 reserves space in part where it runs out, ext2 cannot reserve at all
  size_t points;    // 20,000 need about 600 KB, more than is free; 2,000 fit; 10 shrink the file
  bool fits;
};

void PrintTo(const NearlyFullCase& c, std::ostream* os) {
  *os << c.name;
}

class NearlyFullDisk : public ::testing::TestWithParam<NearlyFullCase> {};

// Catches an in-place save on a nearly full disk that damages the file it fails to write: the
// space it took left in the file as zeros and lost to the disk, or the old lines overwritten
// before the disk filled. A file that fits must hold exactly the new bytes, longer or shorter.
TEST_P(NearlyFullDisk, InPlaceSaveKeepsTheOldFileOrWritesAllOfTheNew) {
  const NearlyFullCase& c = GetParam();
  const test::LoopFileSystem disk(c.type, 4096);
  if (!disk.Error().isEmpty())
    GTEST_SKIP() << "no " << c.type << " file system: " << disk.Error().toStdString();
  // A folder the user may not write to, holding a file he may write.
  const std::string folder = disk.Root() + "/locked";
  const std::string target = folder + "/target.txt";
  const std::string old = BytesOf(14000 / 30);
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  test::WriteAll(target, old);
  ASSERT_EQ(chmod(target.c_str(), 0666), 0);
  ASSERT_TRUE(disk.LeaveFree(300 * 1024));
  const unsigned long long freeBefore = disk.FreeBlocks();

  const std::string message = test::InChild([&] {
    if (!test::DropPrivileges())
      return std::string("(no unprivileged user)");
    return Save(target, c.points);
  });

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

INSTANTIATE_TEST_SUITE_P(FileSystems, NearlyFullDisk,
                         ::testing::Values(NearlyFullCase{"Ext4TooLarge", "ext4", 20000, false},
                                           NearlyFullCase{"Ext2TooLarge", "ext2", 20000, false},
                                           NearlyFullCase{"Ext4Grows", "ext4", 2000, true},
                                           NearlyFullCase{"Ext2Grows", "ext2", 2000, true},
                                           NearlyFullCase{"Ext2Shrinks", "ext2", 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches a save that gives up where no new file can be made beside the target because the
// disk has no inode left: the file is there and writable, so it is written in place.
TEST(InPlaceSave, NoInodeLeftWritesTheFileInPlace) {
  const test::LoopFileSystem disk("ext2", 1024, {"-N", "16"});
  if (!disk.Error().isEmpty())
    GTEST_SKIP() << "no ext2 file system: " << disk.Error().toStdString();
  const std::string target = disk.Root() + "/target.txt";
  test::WriteAll(target, "old bytes\r\n");
  ASSERT_TRUE(disk.UseEveryInode());
  EXPECT_EQ(Save(target, 100), "(no error)");
  EXPECT_TRUE(Holds(target, BytesOf(100)));
}

// Catches a save refused in a sticky shared folder, where the user may write another user's
// file but not rename over it: the file is written in place and stays its owner's.
TEST(InPlaceSave, StickySharedFolderWritesAnotherUsersFileInPlace) {
  if (geteuid() != 0)
    GTEST_SKIP() << "a file of another user needs the superuser to make it";
  QTemporaryDir dir;
  ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
  const std::string shared = dir.filePath("shared").toStdString();
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string target = shared + "/target.txt";
  test::WriteAll(target, "old bytes\r\n");
  ASSERT_EQ(chmod(target.c_str(), 0666), 0);

  const std::string message = test::InChild([&] {
    if (!test::DropPrivileges())
      return std::string("(no unprivileged user)");
    return Save(target, 100);
  });

  EXPECT_EQ(message, "(no error)");
  EXPECT_TRUE(Holds(target, BytesOf(100)));
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(QDir(QString::fromStdString(shared)).entryList(QDir::Files | QDir::Hidden),
            QStringList{"target.txt"});
}

} // namespace
