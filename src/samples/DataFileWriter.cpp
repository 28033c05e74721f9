/*
 * Formats each point as a date-time and a number with the user's settings into one text, encodes
 * it whole, and hands the bytes to a single replacing write.
 */
#include "samples/DataFileWriter.h"

#include "files/WholeFile.h"
#include "platform/AppError.h"
#include "platform/DateTimeText.h"
#include "platform/FloatText.h"
#include "platform/TextCodec.h"

namespace samples {

DataFileWriter::DataFileWriter(platform::FormatSettings settings, double baseDateTime)
    : settings_(std::move(settings)), baseDateTime_(baseDateTime) {}

std::string DataFileWriter::BuildText(std::span<const double> x, std::span<const double> y) const {
  // Extra entries in the longer span are ignored.
  const size_t n = std::min(x.size(), y.size());
  std::string text;
  // About 40 bytes a line in every usual locale; one reservation saves the regrowth copies.
  text.reserve(n * 40 + 64);
  for (size_t i = 0; i < n; ++i) {
    const double dateTime = x[i] + baseDateTime_;
    platform::AppendDataDateTime(text, dateTime, settings_);
    // The blank after the comma becomes the first character of the value text that the reader
    // sees.
    text += ", ";
    platform::AppendGeneral15(text, y[i], settings_.decimalSeparator);
    text += "\r\n";
  }
  return text;
}

std::string DataFileWriter::BuildBytes(std::span<const double> x, std::span<const double> y) const {
  return platform::EncodeFileText(BuildText(x, y), settings_.codeset);
}

// "Permission denied." followed by a line break comes back as "Permission denied".
std::string DataFileWriter::TrimErrorText(std::string text) {
  while (
      !text.empty()
      && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '.'))
    text.pop_back();
  return text;
}

void DataFileWriter::Write(const std::string& path, std::span<const double> x,
                           std::span<const double> y) const {
  // If either span is empty there are no points, so the target file is left as it is.
  if (x.empty() || y.empty())
    return;
  const std::optional<files::FileFailure> failure =
      files::WholeFile::Replace(path, BuildBytes(x, y));
  if (!failure)
    return;
  // Only an open failure names the path and the system's reason.
  if (failure->step == files::FileFailure::Step::Open)
    throw platform::AppError("Cannot create file \"" + files::AbsolutePath(path) + "\". "
                             + TrimErrorText(failure->reason));
  throw platform::AppError("Stream write error");
}

} // namespace samples
