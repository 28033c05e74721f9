// A save that is killed part way (the program ended by the system, a power cut) must never leave
// a file half-written under the name, where the next "&Open..." would load part of it without a
// word, nor a stray copy beside it: the name holds the old file or the whole new one.
#include "files/WholeFile.h"

#include "common/SampleFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// True once the process pid holds a file open in folder, other than the file at `except`: the
// file its save is writing.
bool WritesInto(pid_t pid, const std::string& folder, const std::string& except) {
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code unread;
    const std::string target = std::filesystem::read_symlink(entry.path(), unread).string();
    if (!unread && target.starts_with(folder + "/") && target != except)
      return true;
  }
  return false;
}

struct KillCase {
  const char* name;
  bool existing;    // a file is there already, with old bytes
  bool throughLink; // the name is a link to made.txt, a file not made yet
};

void PrintTo(const KillCase& c, std::ostream* os) {
  *os << c.name;
}

class KilledSave : public ::testing::TestWithParam<KillCase> {};

// Catches a new file written under its own name from its first byte (the hourly save's case), a
// replacement written under a temporary name beside the target, and a link's file made through
// the link and written at its name: killed mid-save, the first and the last leave part of a file
// under the name, the second a stray copy beside it.
TEST_P(KilledSave, LeavesTheOldFileOrTheWholeNewOne) {
  const KillCase& c = GetParam();
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const std::string target = folder + (c.throughLink ? "/made.txt" : "/target.txt");
  const std::string old = "old bytes\r\n";
  if (c.existing)
    test::WriteAll(target, old);
  if (c.throughLink) {
    ASSERT_EQ(symlink("made.txt", (folder + "/target.txt").c_str()), 0);
  }
  // Large enough that writing and syncing it takes a while on any disk.
  std::string bytes;
  for (int line = 0; bytes.size() < (64u << 20); ++line)
    bytes += "08/10/14 12:00:00PM, " + std::to_string(line) + "\r\n";

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    files::WholeFile::Replace(folder + "/target.txt", bytes);
    _exit(0);
  }
  // Killed as soon as it writes the new bytes: into a file of its own, or under the name itself
  // where it is new.
  bool killed = false;
  int status = 0;
  while (!killed && waitpid(pid, &status, WNOHANG) == 0) {
    if (WritesInto(pid, folder, c.existing ? target : std::string()))
      killed = kill(pid, SIGKILL) == 0;
  }
  if (killed)
    waitpid(pid, &status, 0);
  ASSERT_TRUE(killed) << "the save ended before it could be killed";

  // The link is listed, dangling or not; what it leads to is there, or nothing.
  QStringList left =
      QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  if (c.throughLink) {
    ASSERT_TRUE(left.removeOne("target.txt"));
  }
  if (left.isEmpty()) {
    EXPECT_FALSE(c.existing) << "the old file is gone";
    return;
  }
  ASSERT_EQ(left, QStringList{QString::fromStdString(target.substr(folder.size() + 1))});
  const std::string held = test::ReadAll(target);
  if (held != old && held != bytes)
    ADD_FAILURE() << target << " holds " << held.size() << " bytes, neither the old " << old.size()
                  << " nor the new " << bytes.size();
}

INSTANTIATE_TEST_SUITE_P(Saves, KilledSave,
                         ::testing::Values(KillCase{"NewFile", false, false},
                                           KillCase{"Replacement", true, false},
                                           KillCase{"ThroughALinkToAFileNotMadeYet", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
