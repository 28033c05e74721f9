#pragma once
// Writes the chart's points as a data file: one line per point, in the order given,
// "<date-time>, <value>" followed by CR LF, the date-time being X plus the base date-time as
// "mm/dd/yy hh:mm:ssampm" and the value Y in the general format with 15 digits, all with the
// user's settings; the text is in the locale's codeset (UTF-8 with its byte-order mark).
//
// The whole file is built in memory and written in one piece through files::WholeFile::Replace,
// so a save that fails at any point, at any size, leaves the file that was there before with its
// old length and bytes; only a file that keeps its inode (a second hard link, an owner the user
// cannot give) is written over, and a kill, a crash or a failing disk during that write can leave
// it part new and part old. Paths are the file system's bytes, used unchanged.
//
// Runs on the caller's thread (the main thread in the program); holds no state between calls.
#include "platform/DateTime.h"
#include "platform/FormatSettings.h"

#include <span>
#include <string>

namespace samples {

class DataFileWriter {
public:
  explicit DataFileWriter(platform::FormatSettings settings,
                          double baseDateTime = platform::kBaseDateTime);

  // The lines of the first min(x.size(), y.size()) points, as UTF-8 text.
  std::string BuildText(std::span<const double> x, std::span<const double> y) const;

  // BuildText encoded for the file.
  std::string BuildBytes(std::span<const double> x, std::span<const double> y) const;

  // Writes the file `path` (created, or replaced without asking). No points: no file is created
  // or changed. Throws platform::AppError with "Cannot create file \"<full path>\". <reason>"
  // when the file cannot be created (or replaced), or "Stream write error" when writing it fails;
  // the target then keeps what it held before (unless it had to be written in place).
  void Write(const std::string& path, std::span<const double> x, std::span<const double> y) const;

  // The system's error text as messages show it: trailing blanks, line breaks and full stops
  // removed.
  static std::string TrimErrorText(std::string text);

private:
  platform::FormatSettings settings_;
  double baseDateTime_;
};

} // namespace samples
