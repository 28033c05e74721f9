#include "samples/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace samples {
namespace {

// Links followed before giving up, as the kernel does for a path.
constexpr int kMaxLinks = 40;
// The longest file name (one path component) that Linux file systems take.
constexpr size_t kNameMax = 255;
constexpr std::string_view kNotRegular = "Not a regular file";

FileFailure SystemFailure(FileFailure::Step step, int error) {
  return {step, error, std::generic_category().message(error)};
}

// A folder gets the system's own text; a pipe, a device or a socket gets ours.
FileFailure NotRegularFailure(const struct stat& info) {
  if (S_ISDIR(info.st_mode))
    return SystemFailure(FileFailure::Step::Open, EISDIR);
  return {FileFailure::Step::Open, 0, std::string(kNotRegular)};
}

// Everything up to and including the last "/" ("" for a bare name).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::optional<std::string> ReadLink(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t got = readlink(path.c_str(), target.data(), target.size());
    if (got < 0)
      return std::nullopt;
    if (static_cast<size_t>(got) < target.size()) {
      target.resize(static_cast<size_t>(got));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

// Follows links from path to the file they lead to, which need not exist yet. On success path
// names that file, and info describes it when it exists.
std::optional<FileFailure> FollowLinks(std::string& path, struct stat& info, bool& exists) {
  for (int links = 0;; ++links) {
    if (lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) {
        exists = false;
        return std::nullopt;
      }
      return SystemFailure(FileFailure::Step::Open, errno);
    }
    if (!S_ISLNK(info.st_mode)) {
      exists = true;
      return std::nullopt;
    }
    if (links == kMaxLinks)
      return SystemFailure(FileFailure::Step::Open, ELOOP);
    const std::optional<std::string> target = ReadLink(path);
    if (!target)
      return SystemFailure(FileFailure::Step::Open, errno);
    path = target->starts_with('/') ? *target : FolderOf(path) + *target;
  }
}

std::optional<FileFailure> WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      return SystemFailure(FileFailure::Step::Transfer, put < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return std::nullopt;
}

// The bytes must be on the disk before the rename makes them the file: a delayed write that
// fails (a full disk, a quota) fails here. Files that cannot be synced (devices) need not be.
std::optional<FileFailure> SyncToDisk(int fd) {
  if (fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP)
    return std::nullopt;
  return SystemFailure(FileFailure::Step::Transfer, errno);
}

// Closes fd, which counts as part of the writing: a file system may report a failed write here.
std::optional<FileFailure> CloseAfter(int fd, std::optional<FileFailure> failure) {
  if (close(fd) != 0 && !failure)
    failure = SystemFailure(FileFailure::Step::Transfer, errno);
  return failure;
}

// Writes the bytes over the open target from its start (and cuts a regular file to them). For a
// regular file the space is taken first, so a full disk or a size limit fails before any old
// byte is overwritten; a file system that cannot reserve space is written all the same.
std::optional<FileFailure> WriteInPlace(int fd, std::string_view bytes) {
  struct stat info {};
  if (fstat(fd, &info) != 0)
    return CloseAfter(fd, SystemFailure(FileFailure::Step::Transfer, errno));
  const bool regular = S_ISREG(info.st_mode);
  const auto size = static_cast<off_t>(bytes.size());
  if (regular && size > 0 && fallocate(fd, 0, 0, size) != 0 && errno != EOPNOTSUPP
      && errno != ENOSYS)
    return CloseAfter(fd, SystemFailure(FileFailure::Step::Transfer, errno));
  std::optional<FileFailure> failure = WriteAll(fd, bytes);
  if (!failure && regular && ftruncate(fd, size) != 0)
    failure = SystemFailure(FileFailure::Step::Transfer, errno);
  if (!failure)
    failure = SyncToDisk(fd);
  return CloseAfter(fd, std::move(failure));
}

std::string RandomSuffix() {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string suffix(6, 'x');
  for (char& c : suffix)
    c = kLetters[random() % kLetters.size()];
  return suffix;
}

} // namespace

std::optional<FileFailure> WholeFile::Read(const std::string& path, std::string& bytes) {
  bytes.clear();
  // Look before opening: opening a pipe for reading waits for a writer, and opening a device
  // may act on it.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return SystemFailure(FileFailure::Step::Open, errno);
  if (!S_ISREG(info.st_mode))
    return NotRegularFailure(info);
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return SystemFailure(FileFailure::Step::Open, errno);
  // The name may have been given to something else since we looked.
  if (fstat(fd, &info) != 0) {
    const FileFailure failure = SystemFailure(FileFailure::Step::Open, errno);
    close(fd);
    return failure;
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    return NotRegularFailure(info);
  }
  // Read straight into the result, sized for the whole file plus the read that finds its end; a
  // file that reports no size (/proc) or grows meanwhile is read on in larger steps.
  bytes.resize(static_cast<size_t>(std::max<off_t>(info.st_size, 0)) + 1);
  size_t used = 0;
  for (;;) {
    if (used == bytes.size())
      bytes.resize(std::max<size_t>(bytes.size() * 2, 65536));
    const ssize_t got = read(fd, bytes.data() + used, bytes.size() - used);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      const FileFailure failure = SystemFailure(FileFailure::Step::Transfer, errno);
      close(fd);
      bytes.clear();
      return failure;
    }
    if (got == 0)
      break;
    used += static_cast<size_t>(got);
  }
  close(fd);
  bytes.resize(used);
  return std::nullopt;
}

std::optional<FileFailure> WholeFile::Replace(const std::string& path, std::string_view bytes) {
  std::string target = path;
  struct stat info {};
  bool exists = false;
  if (auto failure = FollowLinks(target, info, exists))
    return failure;

  if (exists) {
    if (S_ISDIR(info.st_mode))
      return SystemFailure(FileFailure::Step::Open, EISDIR);
    // Only a file we may write is replaced: a read-only file stays, whatever its folder allows.
    const int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
      return SystemFailure(FileFailure::Step::Open, errno);
    if (!S_ISREG(info.st_mode))
      return WriteInPlace(fd, bytes); // a device node is written to, never replaced
    close(fd);
  }

  // The new file: the target's name, a dot and a random suffix, its name cut to fit.
  const std::string folder = FolderOf(target);
  std::string base = target.substr(folder.size());
  base.resize(std::min(base.size(), kNameMax - 7));
  std::string temporary;
  int fd = -1;
  for (int attempt = 0;; ++attempt) {
    temporary = folder + base + "." + RandomSuffix();
    // Until it gets the target's permissions, a file that replaces another is ours alone.
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
              exists ? 0600 : 0666);
    if (fd >= 0)
      break;
    if (errno == EEXIST && attempt < 100)
      continue;
    if (errno != EACCES && errno != EPERM)
      return SystemFailure(FileFailure::Step::Open, errno);
    // A folder we may not write to: the target itself may still be writable.
    fd = open(target.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
      return SystemFailure(FileFailure::Step::Open, errno);
    return WriteInPlace(fd, bytes);
  }
  if (exists)
    fchmod(fd, info.st_mode & 07777);

  std::optional<FileFailure> failure = WriteAll(fd, bytes);
  if (!failure)
    failure = SyncToDisk(fd);
  failure = CloseAfter(fd, std::move(failure));
  if (!failure && rename(temporary.c_str(), target.c_str()) != 0)
    failure = SystemFailure(FileFailure::Step::Open, errno);
  if (failure)
    unlink(temporary.c_str());
  return failure;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(path, ignored);
  return full.empty() ? path : full.string();
}

} // namespace samples
