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
  // Reads the whole file into bytes. Only a regular file (or a link to one) is read: a folder, a
  // pipe, a device or a socket is refused before it is opened, so a pipe never blocks and a
  // device never feeds bytes without end.
  static std::optional<FileFailure> Read(const std::string& path, std::string& bytes);

  // Makes the file at path hold exactly bytes, created or replaced without asking. The bytes go
  // to a new file beside the target, which replaces the target by a rename only once every byte
  // is written and flushed to disk; a failure at any point leaves the target as it was. A link
  // is followed: the file it leads to is replaced and the link stays. A target that may not be
  // written fails at Open, even where the folder would let us replace it.
  //
  // Where no file can be made beside the target (a folder we may not write to), the target is
  // written in place: space for the bytes is reserved first, so a full disk still fails before
  // the old bytes change. An existing target that is not a regular file (a device) is written in
  // place too, without blocking, and never replaced.
  static std::optional<FileFailure> Replace(const std::string& path, std::string_view bytes);
};

// The absolute form of path, for messages (path itself when that cannot be made).
std::string AbsolutePath(const std::string& path);

} // namespace samples
