#include "samples/InPlaceWrite.h"

#include "samples/FileSteps.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace samples {
namespace {

// Magic numbers that <linux/magic.h> does not hold.
constexpr unsigned long kBcachefsMagic = 0xca451a4e;
constexpr unsigned long kZfsMagic = 0x2fc12fc1;

// True where one of the file's blocks is shared with another file (a reflink copy), or where
// that cannot be learnt.
bool HasSharedExtents(int fd) {
  constexpr unsigned kBatch = 64;
  std::vector<char> buffer(sizeof(fiemap) + kBatch * sizeof(fiemap_extent));
  auto* map = reinterpret_cast<fiemap*>(buffer.data());
  for (__u64 start = 0;;) {
    std::fill(buffer.begin(), buffer.end(), '\0');
    map->fm_start = start;
    map->fm_length = FIEMAP_MAX_OFFSET - start;
    map->fm_extent_count = kBatch;
    if (ioctl(fd, FS_IOC_FIEMAP, map) != 0)
      return true;
    if (map->fm_mapped_extents == 0)
      return false;
    for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
      const fiemap_extent& extent = map->fm_extents[i];
      if (extent.fe_flags & FIEMAP_EXTENT_SHARED)
        return true;
      if (extent.fe_flags & FIEMAP_EXTENT_LAST)
        return false;
    }
    const fiemap_extent& last = map->fm_extents[map->fm_mapped_extents - 1];
    start = last.fe_logical + last.fe_length;
  }
}

// True where overwriting a block of the file may take a new block: file systems that copy on
// write always may; XFS does where the file shares blocks with a copy of it.
bool MayCopyOnWrite(int fd) {
  struct statfs disk {};
  if (fstatfs(fd, &disk) != 0)
    return true;
  switch (static_cast<unsigned long>(disk.f_type)) {
  case BTRFS_SUPER_MAGIC:
  case kBcachefsMagic:
  case kZfsMagic:
    return true;
  case XFS_SUPER_MAGIC:
    return HasSharedExtents(fd);
  default:
    return false;
  }
}

// Fails where the file-size limit keeps the file from reaching size bytes.
std::optional<FileFailure> CheckSizeLimit(size_t size) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
      && size > limit.rlim_cur)
    return SystemFailure(FileFailure::Step::Transfer, EFBIG);
  return std::nullopt;
}

// Fails where overwriting the file's first `overwritten` bytes may need more space than is free.
std::optional<FileFailure> CheckRoomToOverwrite(int fd, size_t overwritten) {
  if (overwritten == 0 || !MayCopyOnWrite(fd))
    return std::nullopt;
  struct statvfs disk {};
  if (fstatvfs(fd, &disk) != 0)
    return SystemFailure(FileFailure::Step::Transfer, errno);
  const unsigned long long block = std::max<unsigned long>(disk.f_frsize, 1);
  if (disk.f_bavail < (overwritten + block - 1) / block)
    return SystemFailure(FileFailure::Step::Transfer, ENOSPC);
  return std::nullopt;
}

// The file's first size bytes, read through a second opening of the open file (ours is for
// writing only: it may be a pipe's, which must not make us its reader); nothing where the file
// may not be read.
std::optional<std::string> ReadOldBytes(int fd, size_t size) {
  const int reader = open(ProcName(fd).data(), O_RDONLY | O_CLOEXEC);
  if (reader < 0)
    return std::nullopt;
  std::string bytes;
  const int error = ReadFirst(reader, size, bytes);
  close(reader);
  if (error != 0 || bytes.size() < size)
    return std::nullopt;
  return bytes;
}

// Puts the file back as it was: its old bytes where they were kept, and its old length.
void Restore(int fd, const std::optional<std::string>& old, size_t oldSize) {
  if (old)
    WriteAndSync(fd, *old, 0);
  if (ftruncate(fd, static_cast<off_t>(oldSize)) == 0)
    fsync(fd);
}

} // namespace

std::optional<FileFailure> WriteInPlace(int fd, std::string_view bytes) {
  struct stat info {};
  if (fstat(fd, &info) != 0)
    return CloseAfter(fd, SystemFailure(FileFailure::Step::Transfer, errno));
  const auto oldSize = static_cast<size_t>(std::max<off_t>(info.st_size, 0));
  const size_t overwritten = std::min(oldSize, bytes.size());
  // The limit binds the old size too: the old bytes may have to be written back.
  if (auto failure = CheckSizeLimit(std::max(oldSize, bytes.size())))
    return CloseAfter(fd, std::move(failure));
  const std::optional<std::string> old = ReadOldBytes(fd, oldSize);
  // The growth first, flushed: that takes its space on every file system (a reservation through
  // fallocate is refused by some and may stop half way on others), and a full disk fails here.
  if (bytes.size() > oldSize) {
    if (auto failure = WriteAndSync(fd, bytes.substr(oldSize), static_cast<off_t>(oldSize))) {
      Restore(fd, std::nullopt, oldSize);
      return CloseAfter(fd, std::move(failure));
    }
  }
  if (auto failure = CheckRoomToOverwrite(fd, overwritten)) {
    Restore(fd, std::nullopt, oldSize);
    return CloseAfter(fd, std::move(failure));
  }
  std::optional<FileFailure> failure = WriteAndSync(fd, bytes.substr(0, overwritten), 0);
  if (!failure && bytes.size() < oldSize) {
    if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
      failure = SystemFailure(FileFailure::Step::Transfer, errno);
    else
      failure = SyncToDisk(fd);
  }
  if (failure)
    Restore(fd, old, oldSize);
  return CloseAfter(fd, std::move(failure));
}

} // namespace samples
