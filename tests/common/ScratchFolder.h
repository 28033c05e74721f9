#pragma once
// A folder of a test's own, removed with everything in it however the test ends. QTemporaryDir
// cannot remove a name that is not valid UTF-8 (it reads the folder's names as text), so tests
// that make such names use this: its removal goes by the names' bytes. Qt-free, for plain and GUI
// test runners alike.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace test {

class ScratchFolder {
public:
  // A new folder in the temporary folder (TMPDIR, else /tmp).
  ScratchFolder()
      : ScratchFolder((std::filesystem::temp_directory_path() / "orvella-XXXXXX").string()) {}
  // A new folder at pattern, a path whose last six characters are XXXXXX (see mkdtemp). Path()
  // is empty when it could not be made.
  explicit ScratchFolder(std::string pattern) : path_(std::move(pattern)) {
    if (!mkdtemp(path_.data()))
      path_.clear();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty())
      std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

} // namespace test
