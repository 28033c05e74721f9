#pragma once
// The steps every save of WholeFile takes, each giving a FileFailure where it fails. Any thread.
#include "files/WholeFile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace files {

FileFailure SystemFailure(FileFailure::Step step, int error);

// How one way of saving over a file ended.
enum class Outcome {
  Done,        // the name holds the new bytes
  Failed,      // the name holds the old file, as it was; the failure says why
  NotPossible, // this way cannot be taken here; nothing changed, another way may be tried
  NameLost,    // the name has passed to another file meanwhile: start over. Nothing changed,
               // unless it passed only once the file had the new bytes
};

// Writes every byte (from offset on, where one is given) and flushes the file to disk: a delayed
// write that fails (a full disk, a quota) fails here. A pipe or a device is waited on while it
// takes bytes; files that cannot be synced (devices) need not be.
std::optional<FileFailure> WriteAndSync(int fd, std::string_view bytes,
                                        std::optional<off_t> offset = std::nullopt);

// Reads the open file's first size bytes into bytes, fewer where it has been cut short
// meanwhile: 0, or the errno value of the read that failed (bytes is then empty).
int ReadFirst(int fd, size_t size, std::string& bytes);

// Fails where the file-size limit keeps a file from reaching size bytes.
std::optional<FileFailure> CheckSizeLimit(size_t size);

// Flushes what the file or folder holds to disk: a failure where that fails, but for a file that
// cannot be flushed at all (a pipe, a character device).
std::optional<FileFailure> SyncToDisk(int fd);

// Closes fd, which counts as part of the writing: a file system may report a failed write here.
std::optional<FileFailure> CloseAfter(int fd, std::optional<FileFailure> failure);

// The open file's name under /proc/self/fd, which leads to the file itself, named or not.
using ProcFdName = std::array<char, 32>;
ProcFdName ProcName(int fd);

// Everything up to and including the last "/" ("" for a bare name).
std::string FolderOf(const std::string& path);

// True where name (whose last part is not followed, should it be a link) still leads to the open
// file fd: it has not been removed, nor has another file been saved under its name meanwhile.
// Bytes written into a file that has lost its name go nowhere anyone will look.
bool StillNamed(int fd, const std::string& name);

// A second opening of the open file fd, for reading, through name (not followed, should it be a
// link): -1 where the file may not be read, or name leads to another file by now.
int OpenForReading(int fd, const std::string& name);

// An open folder, closed when it goes; Get() is -1 where it could not be opened (errno tells).
// A folder the user may write in but not list is opened only as a place (O_PATH): files can be
// made and named in it, but it cannot be synced by itself.
class OpenFolder {
public:
  explicit OpenFolder(const std::string& folder);
  ~OpenFolder();
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  int Get() const { return fd_; }
  // Flushes the folder's names to disk, so that the name just given to the open file fileFd
  // survives a crash. A folder opened only as a place is flushed with the whole file system that
  // fileFd is on.
  std::optional<FileFailure> Sync(int fileFd) const;

private:
  int fd_;
  bool listable_;
};

} // namespace files
