// A save whose name passes to another file while it runs (a second instance of the program saving
// into the same folder, an editor that saves by rename) must not write into the file it opened,
// which no name leads to any more: its points would go nowhere while success is reported, and a
// reader that had just opened the name would read old and new mixed.
#include "files/WholeFile.h"

#include "LoopFileSystem.h"
#include "SaveHelpers.h"
#include "common/SampleFiles.h"
#include "common/SkipOrFail.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct MeanwhileCase {
  const char* name;
  const char* step; // where the other program saves: "opened", "overwriting" or "synced"
  bool secondLink;  // the file has another name too, so it is written in place, or cloned over
  bool everyTime;   // the other program saves again at every turn
  const char* otherHolds = "old bytes\r\n"; // what the other name holds at the end
  const char* disk = ""; // "" for the temporary folder; "btrfs", where the file is cloned over
};

void PrintTo(const MeanwhileCase& c, std::ostream* os) {
  *os << c.name;
}

using SavedOverMeanwhile = test::SeamTest<MeanwhileCase>;

// Catches a save that, once its file has lost the name, writes its bytes into that file and
// reports success: the name must end up holding our bytes (the save started over on the file
// the name now leads to), and a file of other names must not be touched, unless the name
// passed on only once our bytes were all written. A name that passes on at every turn fails the
// save at Open.
TEST_P(SavedOverMeanwhile, StartsOverOnTheFileTheNameLeadsTo) {
  const MeanwhileCase& c = GetParam();
  QTemporaryDir temporary;
  std::unique_ptr<test::LoopFileSystem> disk;
  QString folder = temporary.path();
  if (*c.disk != '\0') {
    disk = std::make_unique<test::LoopFileSystem>(c.disk, 131072);
    if (!disk->Error().isEmpty())
      ORVELLA_SKIP_OR_FAIL() << "no " << c.disk << " file system: " << disk->Error().toStdString();
    folder = QString::fromStdString(disk->Root());
  }
  const QDir dir(folder);
  const std::string target = dir.filePath("target.txt").toStdString();
  const std::string other = dir.filePath("other name.txt").toStdString();
  const std::string theirs = dir.filePath("theirs.tmp").toStdString();
  test::WriteAll(target, "old bytes\r\n");
  if (c.secondLink) {
    ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
  }
  int saves = 0;
  files::WholeFile::pauseForTests = [&](std::string_view step) {
    if (step != c.step || (saves > 0 && !c.everyTime))
      return;
    ++saves;
    // The other program's save: a whole new file renamed over the name.
    test::WriteAll(theirs, "their bytes\r\n");
    ASSERT_EQ(rename(theirs.c_str(), target.c_str()), 0);
  };

  const std::optional<files::FileFailure> failure =
      files::WholeFile::Replace(target, "our bytes\r\n");

  ASSERT_GE(saves, 1) << "the other program never saved";
  if (c.everyTime) {
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, files::FileFailure::Step::Open);
    EXPECT_EQ(failure->error, EAGAIN);
    EXPECT_EQ(test::ReadAll(target), "their bytes\r\n");
  } else {
    EXPECT_FALSE(failure) << failure->reason;
    EXPECT_EQ(test::ReadAll(target), "our bytes\r\n");
  }
  if (c.secondLink) {
    EXPECT_EQ(test::ReadAll(other), c.otherHolds);
  }
  const QStringList names =
      c.secondLink ? QStringList{"other name.txt", "target.txt"} : QStringList{"target.txt"};
  EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SavedOverMeanwhile,
    ::testing::Values(MeanwhileCase{"Replacement", "opened", false, false},
                      MeanwhileCase{"InPlace", "opened", true, false},
                      MeanwhileCase{"InPlaceJustBeforeTheOverwrite", "overwriting", true, false},
                      MeanwhileCase{"InPlaceOnceWritten", "synced", true, false, "our bytes\r\n"},
                      MeanwhileCase{"ByCloneOnceWritten", "synced", true, false, "our bytes\r\n",
                                    "btrfs"},
                      MeanwhileCase{"AtEveryTurn", "opened", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
