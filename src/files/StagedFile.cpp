#include "files/StagedFile.h"

#include "files/FileSteps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <unistd.h>

namespace files {
namespace {

// The longest file name (one path component) that Linux file systems take.
constexpr size_t kNameMax = 255;

// The target's name, a dot and a random suffix, cut to fit the longest name.
std::string TemporaryName(const std::string& base) {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string name = base.substr(0, std::min(base.size(), kNameMax - 7)) + ".";
  for (int i = 0; i < 6; ++i)
    name += kLetters[random() % kLetters.size()];
  return name;
}

} // namespace

StagedFile::StagedFile(int folderFd, const std::string& base, mode_t mode) : folder_(folderFd) {
  // Open for reading too: a file system that copies on write clones a file only from a reader.
  fd_ = openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  // An unnamed file is named through /proc, which a container may not have mounted.
  if (fd_ >= 0 && access(ProcName(fd_).data(), F_OK) != 0) {
    close(fd_);
    fd_ = -1;
    errno = EOPNOTSUPP;
  }
  // EOPNOTSUPP: a file system without unnamed files (vfat, NFS ...); EISDIR: a kernel without.
  for (int attempt = 0;
       fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EEXIST) && attempt < 100;
       ++attempt) {
    temporary_ = TemporaryName(base);
    fd_ =
        openat(folder_, temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
  }
  if (fd_ < 0) {
    error_ = errno;
    temporary_.clear();
  }
}

StagedFile::~StagedFile() {
  if (fd_ >= 0)
    close(fd_);
  if (!temporary_.empty())
    unlinkat(folder_, temporary_.c_str(), 0);
}

int StagedFile::LinkUnnamed(const std::string& name) const {
  // Through the file's name under /proc: linkat's own way for an open file (AT_EMPTY_PATH) is for
  // the superuser only.
  return linkat(AT_FDCWD, ProcName(fd_).data(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0
             ? 0
             : errno;
}

int StagedFile::NameTemporarily(const std::string& base) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName(base);
    const int error = LinkUnnamed(name);
    if (error == 0)
      temporary_ = name;
    if (error != EEXIST)
      return error;
  }
  return EEXIST;
}

int StagedFile::LinkAs(const std::string& base) {
  if (temporary_.empty())
    return LinkUnnamed(base);
  // A second name, then the temporary one removed; a file system without hard links (vfat)
  // renames, but only where the name is free.
  if (linkat(folder_, temporary_.c_str(), folder_, base.c_str(), 0) == 0) {
    unlinkat(folder_, temporary_.c_str(), 0);
    temporary_.clear();
    return 0;
  }
  if (errno == EEXIST)
    return EEXIST;
  if (renameat2(folder_, temporary_.c_str(), folder_, base.c_str(), RENAME_NOREPLACE) != 0)
    return errno;
  temporary_.clear();
  return 0;
}

int StagedFile::RenameOver(const std::string& base) {
  // rename replaces a name in one step, but takes only a file that has a name of its own: an
  // unnamed file gets one for the moment between.
  if (temporary_.empty())
    if (const int error = NameTemporarily(base))
      return error;
  if (renameat(folder_, temporary_.c_str(), folder_, base.c_str()) != 0)
    return errno;
  temporary_.clear();
  return 0;
}

} // namespace files
