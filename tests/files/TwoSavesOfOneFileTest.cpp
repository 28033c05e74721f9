// Two saves of one file that must keep its inode (it has a second name), such as the hourly save
// of one instance of the program and "Save Data As" of another in the same folder: written in
// place, or by clones on a disk that copies on write, they must not interleave, or the file ends
// with the bytes of one save and the length or the tail of the other while both report success.
#include "files/WholeFile.h"

#include "LoopFileSystem.h"
#include "SaveHelpers.h"
#include "common/SkipOrFail.h"

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using test::BytesOf;
using test::Holds;
using test::kOldValue;

struct TwoSavesCase {
  const char* name;
  const char* disk; // "" for the temporary folder, where the file is written in place; "btrfs",
                    // where it takes a copy's extents by clones
};

void PrintTo(const TwoSavesCase& c, std::ostream* os) {
  *os << c.name;
}

// True once another thread waits for a lock on the file with the inode number inode, as
// /proc/locks shows it ("->" before a lock waited for); false once ended is set first.
bool WaitsForALock(ino_t inode, const std::atomic<bool>& ended) {
  const std::string file = ":" + std::to_string(inode) + " ";
  for (;;) {
    if (ended)
      return false;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      if (line.find(" -> ") != std::string::npos && line.find(file) != std::string::npos)
        return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

using TwoSavesOfOneFile = test::SeamTest<TwoSavesCase>;

// Catches a second save that writes over the file while the first is still at it: the first is
// held once its new bytes are on the disk, and the second, started meanwhile, must not end
// before the first lets go. The file must then hold exactly the bytes of the save that ended
// last, under both names, and both saves report success.
TEST_P(TwoSavesOfOneFile, TheSecondWaitsForTheFirstThenWritesWhole) {
  const TwoSavesCase& c = GetParam();
  ASSERT_TRUE(std::ifstream("/proc/locks").is_open()) << "no /proc/locks to see a save wait";
  QTemporaryDir temporary;
  std::unique_ptr<test::LoopFileSystem> disk;
  std::string folder = temporary.path().toStdString();
  if (*c.disk != '\0') {
    disk = std::make_unique<test::LoopFileSystem>(c.disk, 131072);
    if (!disk->Error().isEmpty())
      ORVELLA_SKIP_OR_FAIL() << "no " << c.disk << " file system: " << disk->Error().toStdString();
    folder = disk->Root();
  }
  const std::string target = folder + "/target.txt";
  const std::string other = folder + "/other name.txt";
  test::WriteAll(target, BytesOf(3000, kOldValue));
  ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  // The first save is the longer, so that one interleaved with the second shows in the length.
  const std::string firstBytes = BytesOf(2000, 1.0);
  const std::string secondBytes = BytesOf(1000, 2.0);

  std::mutex mutex;
  std::string endedLast;
  const auto ended = [&](const std::string& bytes) {
    const std::lock_guard<std::mutex> lock(mutex);
    endedLast = bytes;
  };
  const std::thread::id firstThread = std::this_thread::get_id();
  std::thread secondSave;
  std::optional<files::FileFailure> secondFailure;
  std::atomic<bool> secondEnded = false;
  bool held = false;
  bool secondWaited = false;
  files::WholeFile::pauseForTests = [&](std::string_view step) {
    if (step != "synced" || std::this_thread::get_id() != firstThread || held)
      return;
    held = true;
    secondSave = std::thread([&] {
      secondFailure = files::WholeFile::Replace(target, secondBytes);
      ended(secondBytes);
      secondEnded = true;
    });
    secondWaited = WaitsForALock(info.st_ino, secondEnded);
  };

  const std::optional<files::FileFailure> firstFailure =
      files::WholeFile::Replace(target, firstBytes);
  ended(firstBytes);
  ASSERT_TRUE(held) << "the first save was never held";
  secondSave.join();

  EXPECT_TRUE(secondWaited) << "the second save ended while the first was held";
  EXPECT_FALSE(firstFailure) << firstFailure->reason;
  EXPECT_FALSE(secondFailure) << secondFailure->reason;
  EXPECT_TRUE(Holds(target, endedLast));
  EXPECT_TRUE(Holds(other, endedLast));
}

INSTANTIATE_TEST_SUITE_P(Saves, TwoSavesOfOneFile,
                         ::testing::Values(TwoSavesCase{"InPlace", ""},
                                           TwoSavesCase{"ByCloneOnBtrfs", "btrfs"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
