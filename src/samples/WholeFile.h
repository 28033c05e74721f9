#pragma once
// Whole-file reads and writes for the data files and the settings file.
//
// Paths are the file system's own bytes and go to the system calls as they are, so a folder whose
// name is not valid UTF-8 (the program folder may be one) is reached like any other; a QString
// path would turn such bytes into U+FFFD and name another file.
//
// Any thread; no state between calls.
#include <optional>
#include <string>
#include <string_view>

namespace samples {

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

  // Makes the file at path hold exactly bytes, created or replaced without asking. A failure at
  // any point leaves an existing file with its old length and bytes and gives back the space
  // taken; a new file that fails is removed.
  //
  // The path is opened by the kernel, so links are followed under the system's own rules (a
  // link it refuses to follow fails at Open), and a file that may not be written fails at Open
  // whatever its folder allows. An existing file is replaced by a new one written beside it,
  // flushed to disk and renamed over it, which takes the old file's owner, group, permission
  // bits and extended attributes (its access control list among them). Where that cannot be
  // done or cannot keep them (a second hard link, an owner we may not give, a folder closed to
  // us, a refused rename, no room for another file), the file is written in place: the part
  // beyond its old end first, so a full disk or a size limit fails before an old byte changes.
  // An existing pipe or device is written in place too, without blocking, and never replaced.
  static std::optional<FileFailure> Replace(const std::string& path, std::string_view bytes);
};

// The absolute form of path, for messages (path itself when that cannot be made).
std::string AbsolutePath(const std::string& path);

} // namespace samples
