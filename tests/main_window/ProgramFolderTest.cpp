#include "samples/ProgramFolder.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs program with args and returns its exit status (-1 when it did not exit normally).
int RunProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Catches the program folder's bytes turned into text anywhere between the executable's path
// and the open call: run from a folder whose name is not valid UTF-8 (the byte FF), the program
// must still write its default-name data files and its settings file into that folder. The test
// runs a copy of this runner placed in such a folder, on the tests that write there.
TEST(ProgramFolder, NameThatIsNotUtf8) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const test::ScratchFolder folder(samples::GetProgramFolder() + "bad" + '\xFF' + "folder-XXXXXX");
  ASSERT_FALSE(folder.Path().empty());
  const std::string copy = folder.Path() + "/" + std::filesystem::path(self).filename().string();
  std::error_code error;
  std::filesystem::create_hard_link(self, copy, error);
  if (error) { // another file system: a copy will do
    ASSERT_TRUE(std::filesystem::copy_file(self, copy));
  }
  EXPECT_EQ(RunProgram(copy, {"--gtest_filter=DataFilesTest.DefaultNameSaves:"
                              "CameraTest.ChooserWritesTheNameTheCaptureHolds"}),
            0);
}

} // namespace
