#include "files/CopyOnWrite.h"

#include "files/FileSteps.h"
#include "files/SaveLock.h"
#include "files/StagedFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace files {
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

// Errors with which a file system refuses to share extents between two files at all.
bool Unsupported(int error) {
  return error == EOPNOTSUPP || error == ENOTTY || error == EXDEV || error == EINVAL;
}

// Makes `to` hold the first size bytes of `from` by sharing its extents: 0, or the errno value;
// changed tells whether `to` may have been touched before a failure. A clone that ends in a part of
// a block must end at the end of both files, so the whole blocks go first, then the file is cut (or
// stretched) to size, then the last part follows.
int CloneWhole(int to, int from, size_t size, bool& changed) {
  changed = false;
  struct stat info {};
  if (fstat(to, &info) != 0)
    return errno;
  const auto block = static_cast<size_t>(std::max<blksize_t>(info.st_blksize, 1));
  const size_t whole = size / block * block;
  if (whole > 0) {
    // A clone refused as such shares nothing; one that fails on the way (a full disk, a quota)
    // may have taken some of the extents already.
    file_clone_range head{from, 0, whole, 0};
    if (ioctl(to, FICLONERANGE, &head) != 0) {
      const int error = errno;
      changed = !Unsupported(error);
      return error;
    }
  }
  changed = true;
  if (ftruncate(to, static_cast<off_t>(size)) != 0)
    return errno;
  if (size > whole) {
    file_clone_range tail{from, whole, size - whole, whole};
    if (ioctl(to, FICLONERANGE, &tail) != 0)
      return errno;
  }
  return fsync(to) == 0 ? 0 : errno;
}

} // namespace

bool MayCopyOnWrite(int fd) {
  struct statfs disk {};
  if (fstatfs(fd, &disk) != 0)
    return true;
  switch (static_cast<unsigned long>(disk.f_type)) {
  case BTRFS_SUPER_MAGIC: {
    // A file set not to copy on write (chattr +C) is overwritten where it lies, unless its
    // blocks are shared with a snapshot or a clone.
    int flags = 0;
    return ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || !(flags & FS_NOCOW_FL)
           || HasSharedExtents(fd);
  }
  case kBcachefsMagic:
  case kZfsMagic:
    return true;
  case XFS_SUPER_MAGIC:
    return HasSharedExtents(fd);
  default:
    return false;
  }
}

bool NoRoom(int error) {
  return error == ENOSPC || error == EDQUOT;
}

void TakeCopyOnWriteState(int fd, int copyFd) {
  int flags = 0;
  int copyFlags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || ioctl(copyFd, FS_IOC_GETFLAGS, &copyFlags) != 0)
    return;
  const int wanted = (copyFlags & ~FS_NOCOW_FL) | (flags & FS_NOCOW_FL);
  if (wanted != copyFlags)
    ioctl(copyFd, FS_IOC_SETFLAGS, &wanted);
}

Outcome CloneOver(int fd, const std::string& name, int folderFd, int copyFd, size_t size,
                  std::optional<FileFailure>& failure) {
  // The old extents are taken once another save of ours is done with the file; the name is
  // looked at after that, before the first clone.
  HoldForSave(fd);
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    failure = SystemFailure(FileFailure::Step::Transfer, errno);
    return Outcome::Failed;
  }
  const auto oldSize = static_cast<size_t>(std::max<off_t>(info.st_size, 0));
  if ((failure = CheckSizeLimit(std::max(oldSize, size))))
    return Outcome::Failed;
  // The old extents, kept in an unnamed clone (which takes no data space) for the way back. A
  // file its owner may not read has none: it is changed only once every check has passed.
  StagedFile backup(folderFd, name.substr(FolderOf(name).size()), 0600);
  const int reader = OpenForReading(fd, name);
  bool kept = false;
  bool changed = false;
  // No room even for the clone that takes no data space: the clones over the file would find
  // none either, with nothing to put back.
  if (reader >= 0 && backup.Fd() < 0 && NoRoom(backup.Error()))
    failure = SystemFailure(FileFailure::Step::Transfer, backup.Error());
  if (reader >= 0 && backup.Fd() >= 0) {
    TakeCopyOnWriteState(fd, backup.Fd());
    const int error = CloneWhole(backup.Fd(), reader, oldSize, changed);
    kept = error == 0;
    if (!kept && !Unsupported(error))
      failure = SystemFailure(FileFailure::Step::Transfer, error);
  }
  if (reader >= 0)
    close(reader);
  if (failure)
    return Outcome::Failed;
  if (!StillNamed(fd, name))
    return Outcome::NameLost;
  const int error = CloneWhole(fd, copyFd, size, changed);
  if (error == 0) {
    if (WholeFile::pauseForTests)
      WholeFile::pauseForTests("synced");
    // Another program may have saved under the name in the moment after the last look.
    return StillNamed(fd, name) ? Outcome::Done : Outcome::NameLost;
  }
  if (!changed && Unsupported(error))
    return Outcome::NotPossible;
  if (kept && changed)
    CloneWhole(fd, backup.Fd(), oldSize, changed);
  failure = SystemFailure(FileFailure::Step::Transfer, error);
  return Outcome::Failed;
}

} // namespace files
