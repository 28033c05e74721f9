/*
 * Reads the /proc/self/exe link and keeps its folder part; a link that cannot be read gives an
 * empty path, and so "/" alone.
 */
#include "samples/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace samples {

std::string ProgramFolderOf(const std::string& executablePath) {
  const size_t slash = executablePath.rfind('/');
  std::string folder;
  if (slash != std::string::npos) {
    // For "/usr/bin/app" the slash follows "n", so folder is "/usr/bin" and the result
    // "/usr/bin/".
    if (slash > 0 && executablePath[slash - 1] != '/')
      folder = executablePath.substr(0, slash);
    else
      folder = executablePath.substr(0, slash + 1);
  }
  return folder + '/';
}

std::string GetProgramFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return ProgramFolderOf(error ? std::string() : exe.string());
}

} // namespace samples
