#include "files/WholeFile.h"

#include "files/CopyOnWrite.h"
#include "files/FileIdentity.h"
#include "files/FileSteps.h"
#include "files/InPlaceWrite.h"
#include "files/LinkFollower.h"
#include "files/StagedFile.h"

#include "platform/WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace files {
namespace {

constexpr std::string_view kNotRegular = "Not a regular file";
constexpr int kWriteFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;

// A folder gets the system's own text; a pipe, a device or a socket gets ours.
FileFailure NotRegularFailure(const struct stat& info) {
  if (S_ISDIR(info.st_mode))
    return SystemFailure(FileFailure::Step::Open, EISDIR);
  return {FileFailure::Step::Open, 0, std::string(kNotRegular)};
}

// How often a save starts over where the name passes to another file under it.
constexpr int kAttempts = 5;

// Waits a little before the turn after `turn`: 2 to 4 ms, then twice as long at each turn, at
// most 60 ms in all. Saves that meet under one name again and again (several instances of the
// program and an editor that saves by rename) would otherwise start over in step with each other
// and use up their turns together; the random part takes them out of step.
void WaitBeforeNextTurn(int turn) {
  thread_local std::minstd_rand random{std::random_device{}()};
  const int least = 2000 << turn; // microseconds
  std::uniform_int_distribution<int> wait(least, 2 * least);
  std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
}

// Writes the bytes to a new file beside the open regular file fd (whose stat is info), reached
// at name in folder: renamed over it where it can take the old file's place whole, or, on a file
// system that copies on write, its extents cloned over the old file.
Outcome SaveThroughCopy(int fd, const struct stat& info, const std::string& name,
                        const OpenFolder& folder, std::string_view bytes,
                        std::optional<FileFailure>& failure) {
  const std::string base = name.substr(FolderOf(name).size());
  // On such a file system an overwrite takes as much new space as a copy: where the copy finds
  // no room, writing in place would fail half way.
  const bool copyOnWrite = MayCopyOnWrite(fd);
  // Until it takes the old file's owner and permissions, the new file is ours alone. A folder
  // closed to us or a file system that refuses another file leaves only the old file to write,
  // but for a copy-on-write file system that has no room for the copy: the overwrite would meet
  // the same refusal half way.
  StagedFile staged(folder.Get(), base, 0600);
  if (staged.Fd() < 0) {
    if (!copyOnWrite || !NoRoom(staged.Error()))
      return Outcome::NotPossible;
    failure = SystemFailure(FileFailure::Step::Transfer, staged.Error());
    return Outcome::Failed;
  }
  if (copyOnWrite)
    TakeCopyOnWriteState(fd, staged.Fd());
  // A file with other names would keep its old bytes under them if it were replaced.
  const bool replaceable = info.st_nlink == 1 && TakeIdentity(fd, info, staged.Fd());
  if (!replaceable && !copyOnWrite)
    return Outcome::NotPossible;
  if (const int error = platform::WriteAll(staged.Fd(), bytes)) {
    // No room for a second copy: the old file's own blocks may still take the new bytes.
    if (NoRoom(error) && !copyOnWrite)
      return Outcome::NotPossible;
    failure = SystemFailure(FileFailure::Step::Transfer, error);
    return Outcome::Failed;
  }
  // A flush that fails is the device failing, not the file system refusing room: the old file,
  // on the same device, is left as it is.
  if ((failure = SyncToDisk(staged.Fd())))
    return Outcome::Failed;
  // A sticky folder refuses to let us rename over another user's file that we may write, and a
  // file that is a mount point cannot be renamed over.
  if (replaceable && staged.RenameOver(base) == 0) {
    // The new name made lasting: a crash must not take it back.
    failure = folder.Sync(staged.Fd());
    return Outcome::Done;
  }
  if (!copyOnWrite)
    return Outcome::NotPossible;
  return CloneOver(fd, name, folder.Get(), staged.Fd(), bytes.size(), failure);
}

// The file at the open fd exists, may be written, and was reached at name. Sets nameLost where
// the name leads to another file by now (see Outcome::NameLost).
std::optional<FileFailure> ReplaceExisting(int fd, const std::string& name, std::string_view bytes,
                                           bool& nameLost) {
  struct stat info {};
  if (fstat(fd, &info) != 0)
    return CloseAfter(fd, SystemFailure(FileFailure::Step::Open, errno));
  if (!S_ISREG(info.st_mode))
    return CloseAfter(fd, WriteAndSync(fd, bytes)); // a device node is written to, never replaced
  // Another program has saved under the name since we opened it: what we would write into the
  // file we hold would go nowhere.
  if (!StillNamed(fd, name)) {
    nameLost = true;
    return CloseAfter(fd, std::nullopt);
  }
  const OpenFolder folder(FolderOf(name));
  // In an append-only folder a new name could be made but never removed again.
  if (folder.Get() >= 0 && !FolderKeepsItsNames(folder.Get())) {
    std::optional<FileFailure> failure;
    const Outcome outcome = SaveThroughCopy(fd, info, name, folder, bytes, failure);
    nameLost = outcome == Outcome::NameLost;
    if (outcome != Outcome::NotPossible)
      return CloseAfter(fd, std::move(failure));
  }
  return WriteInPlace(fd, name, bytes, nameLost);
}

// Writes a new file at path, where no file was: it is written unnamed and named only once whole.
// Sets nameTaken, and writes nothing under the name, where a file has taken the name meanwhile.
std::optional<FileFailure> WriteNew(const std::string& path, std::string_view bytes,
                                    bool& nameTaken) {
  const std::string folderName = FolderOf(path);
  const std::string base = path.substr(folderName.size());
  if (base.empty())
    return SystemFailure(FileFailure::Step::Open, EISDIR);
  const OpenFolder folder(folderName);
  if (folder.Get() < 0)
    return SystemFailure(FileFailure::Step::Open, errno);
  StagedFile staged(folder.Get(), base, 0666);
  if (staged.Fd() < 0)
    return SystemFailure(FileFailure::Step::Open, staged.Error());
  if (std::optional<FileFailure> failure = WriteAndSync(staged.Fd(), bytes))
    return failure;
  // The name is given last, so a name the file system refuses is told as a file not created.
  const int error = staged.LinkAs(base);
  nameTaken = error == EEXIST;
  if (error != 0)
    return SystemFailure(FileFailure::Step::Open, error);
  return folder.Sync(staged.Fd());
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
  const int error = ReadFirst(fd, static_cast<size_t>(std::max<off_t>(info.st_size, 0)), bytes);
  close(fd);
  if (error != 0)
    return SystemFailure(FileFailure::Step::Transfer, error);
  return std::nullopt;
}

std::optional<FileFailure> WholeFile::Replace(const std::string& path, std::string_view bytes) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // The kernel follows the path's links, under the system's rules for them.
    const int fd = open(path.c_str(), kWriteFlags);
    if (fd < 0 && errno != ENOENT)
      return SystemFailure(FileFailure::Step::Open, errno);
    if (fd >= 0 && pauseForTests)
      pauseForTests("opened");
    // The name the file has, or is to have: a link to a file not made yet leads to the name at
    // which that file is made whole, like any new file.
    const FollowedPath name = FollowLinks(path);
    if (name.error != 0) {
      if (fd >= 0)
        close(fd);
      return SystemFailure(FileFailure::Step::Open, name.error);
    }
    bool startOver = false;
    std::optional<FileFailure> failure = fd >= 0 ? ReplaceExisting(fd, name.path, bytes, startOver)
                                                 : WriteNew(name.path, bytes, startOver);
    if (!startOver)
      return failure;
    if (attempt + 1 < kAttempts)
      WaitBeforeNextTurn(attempt);
  }
  // A name that keeps passing from file to file under us.
  return SystemFailure(FileFailure::Step::Open, EAGAIN);
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(path, ignored);
  return full.empty() ? path : full.string();
}

} // namespace files
