#pragma once
// Whole-file reads and writes for the data files and the settings file.
//
// Paths are the file system's own bytes and go to the system calls as they are, so a folder whose
// name is not valid UTF-8 (the program folder may be one) is reached like any other; a QString
// path would turn such bytes into U+FFFD and name another file.
//
// Any thread; no state between calls.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace files {

struct FileFailure {
  enum class Step {
    Open,     // the file could not be opened or created: nothing was read, nothing changed
    Transfer, // the file was open, but reading or writing it failed
  };
  Step step;
  int error;          // the errno value; 0 for a refusal of our own (not a regular file)
  std::string reason; // the system's text for it, as the system gives it
};

class WholeFile {
public:
  // Reads the bytes the file holds when it is opened: a file that another program keeps
  // appending to is not followed. Only a regular file (or a link to one) is read: a folder, a
  // pipe, a device or a socket is refused before it is opened, so a pipe never blocks and a
  // device never feeds bytes without end.
  static std::optional<FileFailure> Read(const std::string& path, std::string& bytes);

  // Makes the file at path hold exactly bytes, created or replaced without asking. A new file or
  // a replaced one only ever shows whole under the name: the new bytes are written into an
  // unnamed file in the target's folder, flushed to disk, and only then given the name (never
  // over a file that appeared meanwhile, which is then saved over instead) or renamed over the
  // old file; the folder is synced after. There a failure or a kill leaves the old file, or no
  // file, under the name (for a file that keeps its inode, see below). Bytes go
  // only into the file that has the name: where another program saves under it meanwhile, the
  // save starts over, and after a few such turns fails at Open.
  //
  // The path is opened by the kernel, so links are followed under the system's own rules (a
  // link it refuses to follow fails at Open, as does one to a file not made yet that the same
  // rules refuse), and a file that may not be written fails at Open whatever its folder allows.
  // A replacement takes exactly the old file's owner, group, permission bits, extended
  // attributes (its access control list among them, none inherited from the folder) and inode
  // flags. Where that cannot be done or cannot keep them (a second hard link, an owner we may not
  // give, a folder closed to us or append-only, a refused rename, no room for another copy), the
  // file keeps its inode: on a file system that copies on write a whole copy's extents are
  // cloned over it, elsewhere it is written in place, with its old bytes kept until the new ones
  // are all on the disk (see WriteInPlace). On a file system that copies on write, a copy that
  // finds no room is a failure, since writing in place would need the same room. An existing
  // pipe or device is written in place too, never replaced, and never waited on while its reader
  // takes nothing.
  //
  // A file that keeps its inode is written over: a failure the save sees puts the old bytes
  // back where the disk still takes writes, but a kill, a crash or a device that fails during the
  // overwrite or the clones can leave the file part new and part old under every name (see
  // WriteInPlace); nothing portable makes that atomic on Linux. Two such saves of ours wait for
  // each other (see HoldForSave); another program's save does not wait for ours.
  static std::optional<FileFailure> Replace(const std::string& path, std::string_view bytes);

  // Where tests make another program's save under the same name slip in: called once the path
  // is open ("opened"), just before an in-place save overwrites its first old byte
  // ("overwriting"), and once an in-place save or a clone has all its new bytes on the disk
  // ("synced"); and where they make a file system fail between a write and its flush: just before
  // each flush of a file or a folder ("syncing"). Empty in the program.
  static inline std::function<void(std::string_view step)> pauseForTests;
};

// The absolute form of path, for messages (path itself when that cannot be made).
std::string AbsolutePath(const std::string& path);

} // namespace files
