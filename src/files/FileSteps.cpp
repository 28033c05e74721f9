/*
 * Carries out the single steps a save is built from: writing and flushing, reading back, checking
 * the size limit, closing, and checking that a name still leads to the open file. Each failing
 * system call becomes a FileFailure carrying the errno's message. StillNamed and OpenForReading
 * compare the device and inode behind the descriptor with what the name leads to now. OpenFolder
 * falls back to an O_PATH descriptor where the folder cannot be listed, and its Sync then flushes
 * the whole file system instead.
 */
#include "files/FileSteps.h"

#include "platform/WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace files {

FileFailure SystemFailure(FileFailure::Step step, int error) {
  return {step, error, std::generic_category().message(error)};
}

std::optional<FileFailure> SyncToDisk(int fd) {
  if (WholeFile::pauseForTests)
    WholeFile::pauseForTests("syncing");
  if (fsync(fd) == 0)
    return std::nullopt;
  const int error = errno;
  // A pipe, a socket or a character device holds nothing to flush. Any other refusal, a file
  // system turned read-only after an error among them, may leave the bytes off the disk.
  struct stat info {};
  // EINVAL from a file that is neither regular nor a folder counts as flushed. A regular file or
  // folder that refuses still fails.
  if (error == EINVAL && fstat(fd, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
    return std::nullopt;
  return SystemFailure(FileFailure::Step::Transfer, error);
}

std::optional<FileFailure> CheckSizeLimit(size_t size) {
  rlimit limit{};
  // RLIM_INFINITY means no limit. With a limit of 1000, a size of 1001 gives EFBIG before any byte
  // is written.
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
      && size > limit.rlim_cur)
    return SystemFailure(FileFailure::Step::Transfer, EFBIG);
  return std::nullopt;
}

std::optional<FileFailure> WriteAndSync(int fd, std::string_view bytes,
                                        std::optional<off_t> offset) {
  if (const int error = platform::WriteAll(fd, bytes, offset))
    return SystemFailure(FileFailure::Step::Transfer, error);
  return SyncToDisk(fd);
}

int ReadFirst(int fd, size_t size, std::string& bytes) {
  bytes.resize(size);
  size_t used = 0;
  while (used < size) {
    // pread at offset used leaves the descriptor's file position alone and carries on after a
    // short read.
    const ssize_t got = pread(fd, bytes.data() + used, size - used, static_cast<off_t>(used));
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      bytes.clear();
      return errno;
    }
    // A zero read is end of file: bytes is cut to what was read and 0 returned, so callers compare
    // bytes.size() with size.
    if (got == 0)
      break; // cut short meanwhile
    used += static_cast<size_t>(got);
  }
  bytes.resize(used);
  return 0;
}

std::optional<FileFailure> CloseAfter(int fd, std::optional<FileFailure> failure) {
  // A failure passed in wins over close's own error, and fd is closed either way.
  if (close(fd) != 0 && !failure)
    failure = SystemFailure(FileFailure::Step::Transfer, errno);
  return failure;
}

ProcFdName ProcName(int fd) {
  ProcFdName name{};
  constexpr std::string_view kFolder = "/proc/self/fd/";
  std::copy(kFolder.begin(), kFolder.end(), name.begin());
  // The last byte of the zeroed array is never written, so the name stays NUL-terminated; fd 7
  // gives "/proc/self/fd/7".
  std::to_chars(name.data() + kFolder.size(), name.data() + name.size() - 1, fd);
  return name;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "a/b/c" gives "a/b/"; "c" gives "".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool StillNamed(int fd, const std::string& name) {
  struct stat open {};
  struct stat named {};
  // st_nlink of 0 means the file has been removed. lstat keeps a link at the end of name from
  // being followed.
  return fstat(fd, &open) == 0 && open.st_nlink > 0 && lstat(name.c_str(), &named) == 0
         && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int OpenForReading(int fd, const std::string& name) {
  // O_NONBLOCK keeps the open from waiting on a FIFO. A descriptor that leads to another file, or
  // cannot be checked, is closed and -1 returned.
  const int reader = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat opened {};
  struct stat ours {};
  if (reader < 0
      || (fstat(reader, &opened) == 0 && fstat(fd, &ours) == 0 && opened.st_dev == ours.st_dev
          && opened.st_ino == ours.st_ino))
    return reader;
  close(reader);
  return -1;
}

OpenFolder::OpenFolder(const std::string& folder) {
  const char* name = folder.empty() ? "." : folder.c_str();
  fd_ = open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Only a folder opened for reading can be flushed through its own descriptor.
  listable_ = fd_ >= 0;
  // Only EACCES falls back to O_PATH; other failures leave fd_ at -1.
  if (fd_ < 0 && errno == EACCES)
    fd_ = open(name, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

std::optional<FileFailure> OpenFolder::Sync(int fileFd) const {
  if (listable_)
    return SyncToDisk(fd_);
  // An O_PATH descriptor cannot be synced; syncfs flushes every folder of the file system.
  if (syncfs(fileFd) != 0)
    return SystemFailure(FileFailure::Step::Transfer, errno);
  return std::nullopt;
}

OpenFolder::~OpenFolder() {
  if (fd_ >= 0)
    close(fd_);
}

} // namespace files
