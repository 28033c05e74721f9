#pragma once
// The steps every save of WholeFile takes, each giving a FileFailure where it fails. Any thread.
#include "samples/WholeFile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace samples {

FileFailure SystemFailure(FileFailure::Step step, int error);

// Writes every byte (from offset on, where one is given) and flushes the file to disk: a delayed
// write that fails (a full disk, a quota) fails here. A pipe or a device is waited on while it
// takes bytes; files that cannot be synced (devices) need not be.
std::optional<FileFailure> WriteAndSync(int fd, std::string_view bytes,
                                        std::optional<off_t> offset = std::nullopt);

// Reads the open file's first size bytes into bytes, fewer where it has been cut short
// meanwhile: 0, or the errno value of the read that failed (bytes is then empty).
int ReadFirst(int fd, size_t size, std::string& bytes);

// Flushes what the file or folder holds to disk.
std::optional<FileFailure> SyncToDisk(int fd);

// Closes fd, which counts as part of the writing: a file system may report a failed write here.
std::optional<FileFailure> CloseAfter(int fd, std::optional<FileFailure> failure);

// The open file's name under /proc/self/fd, which leads to the file itself, named or not.
using ProcFdName = std::array<char, 32>;
ProcFdName ProcName(int fd);

// Everything up to and including the last "/" ("" for a bare name).
std::string FolderOf(const std::string& path);

// An open folder, closed when it goes; Get() is -1 where it could not be opened (errno tells).
// A folder the user may write in but not list is opened only as a place (O_PATH): files can be
// made and named in it, but it cannot be synced.
class OpenFolder {
public:
  explicit OpenFolder(const std::string& folder);
  ~OpenFolder();
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  int Get() const { return fd_; }
  // Flushes the folder's names to disk, so that a name just given survives a crash.
  std::optional<FileFailure> Sync() const;

private:
  int fd_;
  bool listable_;
};

} // namespace samples
