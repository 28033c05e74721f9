#include "samples/WholeFile.h"

#include "samples/FileIdentity.h"
#include "samples/FileSteps.h"
#include "samples/InPlaceWrite.h"
#include "samples/StagedFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace samples {
namespace {

constexpr std::string_view kNotRegular = "Not a regular file";
constexpr int kWriteFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;

// A folder gets the system's own text; a pipe, a device or a socket gets ours.
FileFailure NotRegularFailure(const struct stat& info) {
  if (S_ISDIR(info.st_mode))
    return SystemFailure(FileFailure::Step::Open, EISDIR);
  return {FileFailure::Step::Open, 0, std::string(kNotRegular)};
}

std::optional<std::string> ReadLink(const char* path) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t got = readlink(path, target.data(), target.size());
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
  std::optional<std::string> name = ReadLink(ProcName(fd).data());
  struct stat there {};
  if (!name || !name->starts_with('/') || lstat(name->c_str(), &there) != 0
      || !SameFile(there, info))
    return std::nullopt;
  return name;
}

enum class Replacement {
  Done,       // the new file has taken the old one's place
  Failed,     // writing the new file failed; the old one is untouched
  NotPossible // no new file can stand in the old one's place: write the old one in place
};

// Writes the bytes to a new file in the folder and gives it the name base in place of the open
// file fd, whose equal it is made first.
Replacement ReplaceBeside(int fd, const struct stat& info, const OpenFolder& folder,
                          const std::string& base, std::string_view bytes,
                          std::optional<FileFailure>& failure) {
  // Until it takes the old file's owner and permissions, the new file is ours alone. A folder
  // closed to us or a file system that refuses another file leaves only the old file to write.
  StagedFile staged(folder.Get(), base, 0600);
  if (staged.Fd() < 0 || !TakeIdentity(fd, info, staged.Fd()))
    return Replacement::NotPossible;
  failure = WriteAndSync(staged.Fd(), bytes);
  // No room for a second copy: the old file's own blocks may still take the new bytes.
  if (failure && (failure->error == ENOSPC || failure->error == EDQUOT)) {
    failure.reset();
    return Replacement::NotPossible;
  }
  if (failure)
    return Replacement::Failed;
  // A sticky folder refuses to let us rename over another user's file that we may write, and a
  // file that is a mount point cannot be renamed over.
  if (staged.RenameOver(base) != 0)
    return Replacement::NotPossible;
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
      const std::string folderName = FolderOf(*name);
      const OpenFolder folder(folderName);
      // In an append-only folder a new name could be made but never removed again.
      if (folder.Get() >= 0 && !FolderKeepsItsNames(folder.Get())) {
        std::optional<FileFailure> failure;
        const Replacement done =
            ReplaceBeside(fd, info, folder, name->substr(folderName.size()), bytes, failure);
        // The new name made lasting: a crash must not take it back.
        if (done == Replacement::Done)
          failure = folder.Sync();
        if (done != Replacement::NotPossible)
          return CloseAfter(fd, std::move(failure));
      }
    }
  }
  return WriteInPlace(fd, bytes);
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
  return folder.Sync();
}

// The file at the open fd was made through a link for this save: a failure removes it again.
std::optional<FileFailure> WriteThroughLink(int fd, const std::optional<std::string>& name,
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

// A link whose file does not exist yet: the kernel makes the file it leads to.
std::optional<FileFailure> ReplaceDanglingLink(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), kWriteFlags | O_CREAT, 0666);
  if (fd < 0)
    return SystemFailure(FileFailure::Step::Open, errno);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > 0)
    return ReplaceExisting(fd, bytes);
  return WriteThroughLink(fd, RealName(fd, info), bytes);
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
  // The kernel follows the path's links, under the system's rules for them.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = open(path.c_str(), kWriteFlags);
    if (fd >= 0)
      return ReplaceExisting(fd, bytes);
    if (errno != ENOENT)
      return SystemFailure(FileFailure::Step::Open, errno);
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0) {
      if (S_ISLNK(link.st_mode))
        return ReplaceDanglingLink(path, bytes);
      continue; // a file made meanwhile
    }
    bool nameTaken = false;
    std::optional<FileFailure> failure = WriteNew(path, bytes, nameTaken);
    if (!nameTaken)
      return failure;
  }
  // A name that keeps coming and going under us.
  return SystemFailure(FileFailure::Step::Open, EEXIST);
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(path, ignored);
  return full.empty() ? path : full.string();
}

} // namespace samples
