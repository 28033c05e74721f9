#include "files/InPlaceWrite.h"

#include "files/CopyOnWrite.h"
#include "files/FileSteps.h"
#include "files/SaveLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace files {
namespace {

// The holes among the file's first `length` bytes: ranges without blocks, which read as zeros
// and take a new block each where they are written.
std::vector<std::pair<off_t, off_t>> Holes(int fd, off_t length) {
  std::vector<std::pair<off_t, off_t>> holes;
  for (off_t at = 0; at < length;) {
    const off_t hole = lseek(fd, at, SEEK_HOLE);
    if (hole < 0 || hole >= length)
      break;
    const off_t data = lseek(fd, hole, SEEK_DATA);
    const off_t end = data < 0 ? length : std::min(data, length); // ENXIO: a hole to the end
    holes.emplace_back(hole, end);
    at = end;
  }
  return holes;
}

// Fails where the space is not free.
std::optional<FileFailure> CheckFree(int fd, unsigned long long bytes) {
  struct statvfs disk {};
  if (fstatvfs(fd, &disk) != 0)
    return SystemFailure(FileFailure::Step::Transfer, errno);
  const unsigned long long block = std::max<unsigned long>(disk.f_frsize, 1);
  if (disk.f_bavail < (bytes + block - 1) / block)
    return SystemFailure(FileFailure::Step::Transfer, ENOSPC);
  return std::nullopt;
}

// The most blocks that a block map (ext2, ext3: 32-bit block numbers in blocks of their own) may
// take to map `blocks` new blocks in one run: a block of them for every so many blocks, one for
// every so many of those, and a third level; a run that starts part way into each takes one more
// at each level. An extent tree takes fewer.
unsigned long long MapBlocks(unsigned long long blocks, unsigned long long blockSize) {
  const unsigned long long perBlock = std::max(blockSize / 4, 2ULL);
  unsigned long long total = 0;
  unsigned long long span = perBlock;
  for (int level = 0; level < 3; ++level, span *= perBlock)
    total += (blocks + span - 1) / span + 1;
  return total;
}

// Takes the blocks for the holes among the file's first `length` bytes, so that overwriting them
// cannot meet a full disk half way. The free space is looked at first, with the blocks that map
// the hole's new ones: a reservation that cannot be whole is not begun (one begun and given back
// may leave the file a block of extent tree). Where the file system reserves nothing (ext2), that
// look is all there is. A refusal gives back what was taken.
std::optional<FileFailure> ReserveHoles(int fd, off_t length) {
  const std::vector<std::pair<off_t, off_t>> holes = Holes(fd, length);
  if (holes.empty())
    return std::nullopt;
  struct stat info {};
  if (fstat(fd, &info) != 0)
    return SystemFailure(FileFailure::Step::Transfer, errno);
  const auto block = static_cast<unsigned long long>(std::max<blksize_t>(info.st_blksize, 1));
  unsigned long long holeBytes = 0;
  for (const auto& [start, end] : holes) {
    const auto bytes = static_cast<unsigned long long>(end - start);
    holeBytes += bytes + MapBlocks((bytes + block - 1) / block, block) * block;
  }
  if (auto failure = CheckFree(fd, holeBytes))
    return failure;
  for (size_t i = 0; i < holes.size(); ++i) {
    const auto [start, end] = holes[i];
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, start, end - start) == 0)
      continue;
    const int error = errno;
    if (error == EOPNOTSUPP && i == 0)
      return std::nullopt;
    // What was taken was a hole, and becomes one again: the file's bytes are as they were.
    for (size_t j = 0; j <= i; ++j)
      fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, holes[j].first,
                holes[j].second - holes[j].first);
    return SystemFailure(FileFailure::Step::Transfer, error);
  }
  return std::nullopt;
}

// Fails where overwriting the file's first `overwritten` bytes may need more space than is free.
// A quota is not seen here, nor space that another program takes meanwhile: those are why a
// file on such a file system is cloned over where a copy of it can be made.
std::optional<FileFailure> CheckRoomToOverwrite(int fd, size_t overwritten) {
  if (overwritten == 0 || !MayCopyOnWrite(fd))
    return std::nullopt;
  return CheckFree(fd, overwritten);
}

// The file's first size bytes, read through a second opening of the file (ours is for writing
// only); nothing where the file may not be read, or the name leads elsewhere.
std::optional<std::string> ReadOldBytes(int fd, const std::string& name, size_t size) {
  const int reader = OpenForReading(fd, name);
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

std::optional<FileFailure> WriteInPlace(int fd, const std::string& name, std::string_view bytes,
                                        bool& nameLost) {
  // The old length and bytes are taken once another save of ours is done with the file, and
  // only where that save, or another program's, has not given the name to another file.
  HoldForSave(fd);
  nameLost = !StillNamed(fd, name);
  if (nameLost)
    return CloseAfter(fd, std::nullopt);
  struct stat info {};
  if (fstat(fd, &info) != 0)
    return CloseAfter(fd, SystemFailure(FileFailure::Step::Transfer, errno));
  const auto oldSize = static_cast<size_t>(std::max<off_t>(info.st_size, 0));
  const size_t overwritten = std::min(oldSize, bytes.size());
  // The limit binds the old size too: the old bytes may have to be written back.
  if (auto failure = CheckSizeLimit(std::max(oldSize, bytes.size())))
    return CloseAfter(fd, std::move(failure));
  const std::optional<std::string> old = ReadOldBytes(fd, name, oldSize);
  // The growth first, flushed: that takes its space on every file system (a reservation through
  // fallocate is refused by some and may stop half way on others), and a full disk fails here.
  if (bytes.size() > oldSize) {
    if (auto failure = WriteAndSync(fd, bytes.substr(oldSize), static_cast<off_t>(oldSize))) {
      Restore(fd, std::nullopt, oldSize);
      return CloseAfter(fd, std::move(failure));
    }
  }
  std::optional<FileFailure> failure = CheckRoomToOverwrite(fd, overwritten);
  if (!failure)
    failure = ReserveHoles(fd, static_cast<off_t>(overwritten));
  if (!failure && WholeFile::pauseForTests)
    WholeFile::pauseForTests("overwriting");
  // Last before the first old byte goes: a file saved over by another program meanwhile is no
  // longer the file under the name, and the save starts over.
  nameLost = !failure && !StillNamed(fd, name);
  if (failure || nameLost) {
    Restore(fd, std::nullopt, oldSize);
    return CloseAfter(fd, std::move(failure));
  }
  failure = WriteAndSync(fd, bytes.substr(0, overwritten), 0);
  if (!failure && bytes.size() < oldSize) {
    if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
      failure = SystemFailure(FileFailure::Step::Transfer, errno);
    else
      failure = SyncToDisk(fd);
  }
  if (failure) {
    Restore(fd, old, oldSize);
    return CloseAfter(fd, std::move(failure));
  }
  if (WholeFile::pauseForTests)
    WholeFile::pauseForTests("synced");
  // Another program may have saved under the name in the moment after the last look: our bytes
  // are then in a file that the name no longer leads to, and the save starts over.
  nameLost = !StillNamed(fd, name);
  return CloseAfter(fd, std::nullopt);
}

} // namespace files
