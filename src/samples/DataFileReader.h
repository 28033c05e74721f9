#pragma once
// Reads a data file back into points. The file is read whole, decoded (UTF-8 or UTF-16 byte-order
// mark, else the locale's codeset) and cut into lines; each line is split at its first ",": the
// text before it is the date-time (empty when there is no comma), the text after it, at most 99
// characters, the value. X is the date-time minus the base date-time, Y the value.
//
// Points are handed over one by one in file order. The first line that fails stops the reading
// with its platform::AppError; the points before it have already been handed over.
//
// Runs on the caller's thread; the handler runs on it too, once per line.
#include "platform/DateTime.h"
#include "platform/FormatSettings.h"

#include <functional>
#include <string>
#include <string_view>

namespace samples {

class DataFileReader {
public:
  using PointHandler = std::function<void(double x, double y)>;

  // `currentYear` places two-digit years and completes dates without a year.
  explicit DataFileReader(platform::FormatSettings settings,
                          double baseDateTime = platform::kBaseDateTime,
                          int currentYear = platform::CurrentYear());

  // Reads the file `path` (the file system's bytes, used unchanged). Throws platform::AppError:
  // "Cannot open file \"<full path>\". <reason>" (also for anything but a regular file: a pipe,
  // a device, a folder), the decoding error, or the first failing line's conversion error.
  void Read(const std::string& path, const PointHandler& onPoint) const;

  // The same for file bytes already in memory.
  void ReadBytes(std::string bytes, const PointHandler& onPoint) const;

  // Reads the whole file's bytes. Same open error as Read.
  static std::string ReadFileBytes(const std::string& path);

private:
  platform::FormatSettings settings_;
  double baseDateTime_;
  int currentYear_;
};

} // namespace samples
