#include "samples/WholeFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>

namespace samples {
namespace {

// The longest file name (one path component) that Linux file systems take.
constexpr size_t kNameMax = 255;
constexpr std::string_view kNotRegular = "Not a regular file";
constexpr int kWriteFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;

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

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The name of the open file, as the kernel resolved it when it followed the path's links, or
// nothing where the name no longer leads to this file (renamed or removed meanwhile).
std::optional<std::string> RealName(int fd, const struct stat& info) {
  std::array<char, 32> link{};
  constexpr std::string_view kFolder = "/proc/self/fd/";
  std::copy(kFolder.begin(), kFolder.end(), link.begin());
  std::to_chars(link.data() + kFolder.size(), link.data() + link.size() - 1, fd);
  std::optional<std::string> name = ReadLink(link.data());
  struct stat there {};
  if (!name || !name->starts_with('/') || lstat(name->c_str(), &there) != 0
      || !SameFile(there, info))
    return std::nullopt;
  return name;
}

// Writes every byte: at the file's position, or from offset on where one is given (a pipe or a
// device has no offsets).
std::optional<FileFailure> WriteAll(int fd, std::string_view bytes,
                                    std::optional<off_t> offset = std::nullopt) {
  while (!bytes.empty()) {
    const ssize_t put = offset ? pwrite(fd, bytes.data(), bytes.size(), *offset)
                               : write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      return SystemFailure(FileFailure::Step::Transfer, put < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<size_t>(put));
    if (offset)
      *offset += put;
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

std::optional<FileFailure> WriteAndSync(int fd, std::string_view bytes,
                                        std::optional<off_t> offset = std::nullopt) {
  std::optional<FileFailure> failure = WriteAll(fd, bytes, offset);
  return failure ? failure : SyncToDisk(fd);
}

// Writes the bytes over the open regular file and cuts it to them. The part beyond the old end
// goes first and is flushed to disk: that takes the space on every file system, where a
// reservation (fallocate) is refused by some and may stop half way on others, and a full disk
// or a size limit fails here, before an old byte is overwritten; the file is then cut back to
// its old length, which gives the space back.
std::optional<FileFailure> WriteInPlace(int fd, std::string_view bytes) {
  struct stat info {};
  if (fstat(fd, &info) != 0)
    return CloseAfter(fd, SystemFailure(FileFailure::Step::Transfer, errno));
  const auto oldSize = static_cast<size_t>(std::max<off_t>(info.st_size, 0));
  if (bytes.size() > oldSize) {
    if (std::optional<FileFailure> failure =
            WriteAndSync(fd, bytes.substr(oldSize), static_cast<off_t>(oldSize))) {
      if (ftruncate(fd, static_cast<off_t>(oldSize)) == 0)
        fsync(fd);
      return CloseAfter(fd, std::move(failure));
    }
  }
  std::optional<FileFailure> failure = WriteAll(fd, bytes.substr(0, oldSize), 0);
  if (!failure && bytes.size() < oldSize && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
    failure = SystemFailure(FileFailure::Step::Transfer, errno);
  if (!failure)
    failure = SyncToDisk(fd);
  return CloseAfter(fd, std::move(failure));
}

// What an extended-attribute call gives: get(buffer, size) fills the buffer, and with size 0
// tells the size it needs, which may have grown by the next call.
template <typename Get> std::optional<std::string> ReadSized(Get get) {
  std::string out;
  for (;;) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0)
      return std::nullopt;
    out.resize(static_cast<size_t>(size));
    const ssize_t got = size > 0 ? get(out.data(), out.size()) : 0;
    if (got >= 0) {
      out.resize(static_cast<size_t>(got));
      return out;
    }
    if (errno != ERANGE)
      return std::nullopt;
  }
}

// Gives the new file the extended attributes of the old one (its access control list is one).
bool CopyExtendedAttributes(int from, int to) {
  const std::optional<std::string> names =
      ReadSized([from](char* buffer, size_t size) { return flistxattr(from, buffer, size); });
  if (!names)
    return errno == ENOTSUP; // a file system without them has none to keep
  for (size_t at = 0; at < names->size(); at = names->find('\0', at) + 1) {
    const char* name = names->c_str() + at;
    const std::optional<std::string> value = ReadSized(
        [from, name](char* buffer, size_t size) { return fgetxattr(from, name, buffer, size); });
    if (!value || fsetxattr(to, name, value->data(), value->size(), 0) != 0)
      return false;
  }
  return true;
}

// Makes the new file the old one's equal in all but its bytes: owner and group first (a change
// of owner clears the set-id bits), then the extended attributes, then the permission bits.
bool TakeIdentity(int oldFd, const struct stat& old, int newFd) {
  struct stat own {};
  if (fstat(newFd, &own) != 0)
    return false;
  if ((own.st_uid != old.st_uid || own.st_gid != old.st_gid)
      && fchown(newFd, old.st_uid, old.st_gid) != 0)
    return false;
  return CopyExtendedAttributes(oldFd, newFd) && fchmod(newFd, old.st_mode & 07777) == 0;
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

enum class Replacement {
  Done,       // the new file has taken the old one's place
  Failed,     // writing the new file failed; the old one is untouched
  NotPossible // no new file can stand in the old one's place: write the old one in place
};

// Writes the bytes to a new file beside the open file at name and renames it over that file.
Replacement ReplaceBeside(int fd, const struct stat& info, const std::string& name,
                          std::string_view bytes, std::optional<FileFailure>& failure) {
  // The new file: the target's name, a dot and a random suffix, its name cut to fit.
  const std::string folder = FolderOf(name);
  std::string base = name.substr(folder.size());
  base.resize(std::min(base.size(), kNameMax - 7));
  std::string temporary;
  int newFd = -1;
  for (int attempt = 0; newFd < 0; ++attempt) {
    temporary = folder + base + "." + RandomSuffix();
    // Until it takes the old file's owner and permissions, the new file is ours alone.
    newFd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    // A folder closed to us, no room for another file, a file system that refuses one.
    if (newFd < 0 && (errno != EEXIST || attempt == 100))
      return Replacement::NotPossible;
  }
  if (!TakeIdentity(fd, info, newFd)) {
    close(newFd);
    unlink(temporary.c_str());
    return Replacement::NotPossible;
  }
  failure = CloseAfter(newFd, WriteAndSync(newFd, bytes));
  if (failure) {
    unlink(temporary.c_str());
    return Replacement::Failed;
  }
  // A sticky folder refuses to let us rename over another user's file that we may write.
  if (rename(temporary.c_str(), name.c_str()) != 0) {
    unlink(temporary.c_str());
    return Replacement::NotPossible;
  }
  return Replacement::Done;
}

// The file at the open fd exists and may be written.
std::optional<FileFailure> ReplaceExisting(int fd, std::string_view bytes) {
  struct stat info {};
  if (fstat(fd, &info) != 0)
    return CloseAfter(fd, SystemFailure(FileFailure::Step::Open, errno));
  if (!S_ISREG(info.st_mode))
    return CloseAfter(fd, WriteAndSync(fd, bytes)); // a device node is written to, never replaced
  // A file with other names would keep its old bytes under them if it were replaced.
  if (info.st_nlink == 1) {
    if (const std::optional<std::string> name = RealName(fd, info)) {
      std::optional<FileFailure> failure;
      if (ReplaceBeside(fd, info, *name, bytes, failure) != Replacement::NotPossible)
        return CloseAfter(fd, std::move(failure));
    }
  }
  return WriteInPlace(fd, bytes);
}

// The file at the open fd was created for this save: a failure removes it again.
std::optional<FileFailure> WriteNew(int fd, const std::optional<std::string>& name,
                                    std::string_view bytes) {
  std::optional<FileFailure> failure = WriteAndSync(fd, bytes);
  // A file whose name could not be learnt is at least left empty.
  if (failure && !name && ftruncate(fd, 0) == 0)
    fsync(fd);
  failure = CloseAfter(fd, std::move(failure));
  if (failure && name)
    unlink(name->c_str());
  return failure;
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
  // The file's size when it was opened, and no more: a file that another program keeps
  // appending to would otherwise be read until it stops growing, or memory runs out.
  bytes.resize(static_cast<size_t>(std::max<off_t>(info.st_size, 0)));
  size_t used = 0;
  while (used < bytes.size()) {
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
      break; // cut short meanwhile
    used += static_cast<size_t>(got);
  }
  close(fd);
  bytes.resize(used);
  return std::nullopt;
}

std::optional<FileFailure> WholeFile::Replace(const std::string& path, std::string_view bytes) {
  // The kernel follows the path's links, under the system's rules for them.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = open(path.c_str(), kWriteFlags);
    if (fd >= 0)
      return ReplaceExisting(fd, bytes);
    if (errno != ENOENT)
      return SystemFailure(FileFailure::Step::Open, errno);
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0)
      return WriteNew(fd, path, bytes);
    // A name there after all: made meanwhile, or a link to a file that does not exist yet.
    if (errno != EEXIST)
      return SystemFailure(FileFailure::Step::Open, errno);
  }
  // A link to a file that does not exist yet: the kernel makes the file it leads to.
  const int fd = open(path.c_str(), kWriteFlags | O_CREAT, 0666);
  if (fd < 0)
    return SystemFailure(FileFailure::Step::Open, errno);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > 0)
    return ReplaceExisting(fd, bytes);
  return WriteNew(fd, RealName(fd, info), bytes);
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(path, ignored);
  return full.empty() ? path : full.string();
}

} // namespace samples
