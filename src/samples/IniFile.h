#pragma once
// The settings file writer. It edits one value of an INI file the way the Windows profile
// functions do: section and key are found without regard to case and keep their spelling, a
// missing key goes at the end of its section, a missing section at the end of the file, new lines
// end in CR LF, and every other line keeps its bytes. A new file is written in the locale's
// codeset; a file that starts with a UTF-16 or UTF-8 byte-order mark keeps its encoding.
//
// We don't use QSettings: it rewrites the whole file in its own layout and loses what it doesn't
// understand. Runs on any thread; holds no state between calls.
#include <string>

namespace samples {

class IniFile {
public:
  // Stores value under key in section of the file at path (the file system's bytes, used
  // unchanged; the texts are UTF-8). A control character in the value is written as a blank, so
  // the value stays on its one line. The file is saved through files::WholeFile::Replace, so a
  // failed write leaves the old file as it was (a file that keeps its inode is written over, and a
  // kill or a crash during that write can leave it part new). Throws platform::AppError("Unable to
  // write to " + path) when the file can't be read or written.
  static void WriteString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& value);

  // As above, with the codeset of a file that carries no byte-order mark given by name (an iconv
  // name such as "UTF-8" or "ISO-8859-1") instead of taken from the locale.
  static void WriteString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& value,
                          const std::string& codeset);
};

} // namespace samples
