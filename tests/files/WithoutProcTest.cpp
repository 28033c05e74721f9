// A container may mount no /proc, through which an unnamed file is given its name: saves there
// must still make new files and replace old ones whole, under a temporary name for the moment.
#include "files/WholeFile.h"

#include "common/ChildProcess.h"
#include "common/SampleFiles.h"
#include "common/SkipOrFail.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Outcome(const std::optional<files::FileFailure>& failure) {
  return failure ? failure->reason : std::string("(no error)");
}

ino_t InodeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Catches a new file that fails with "No such file or directory" where /proc is missing, and a
// replacement that then goes in place without a word (the old inode keeps the name, so a kill
// mid-save leaves it half-written).
TEST(WithoutProc, NewFilesAndReplacementsAreStillMadeWhole) {
  if (geteuid() != 0)
    ORVELLA_SKIP_OR_FAIL() << "hiding /proc needs the superuser";
  QTemporaryDir dir;
  const std::string made = dir.filePath("new.txt").toStdString();
  const std::string replaced = dir.filePath("old.txt").toStdString();
  test::WriteAll(replaced, "old bytes\r\n");
  const ino_t oldInode = InodeOf(replaced);

  const std::string outcome = test::InChild([&] {
    // A mount namespace of the child's own, where an empty file system hides /proc.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("none", "/proc", "tmpfs", 0, nullptr) != 0 || access("/proc/self", F_OK) == 0)
      return std::string("(cannot hide /proc)");
    return Outcome(files::WholeFile::Replace(made, "new bytes\r\n")) + " / "
           + Outcome(files::WholeFile::Replace(replaced, "new bytes\r\n"));
  });

  if (outcome == "(cannot hide /proc)")
    ORVELLA_SKIP_OR_FAIL() << "no mount namespace here";
  EXPECT_EQ(outcome, "(no error) / (no error)");
  EXPECT_EQ(test::ReadAll(made), "new bytes\r\n");
  EXPECT_EQ(test::ReadAll(replaced), "new bytes\r\n");
  EXPECT_NE(InodeOf(replaced), oldInode) << "written in place";
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{"new.txt", "old.txt"}));
}

} // namespace
