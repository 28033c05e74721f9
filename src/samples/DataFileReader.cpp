/*
 * Loads a file's bytes, decodes them and walks the text line by line. Each line is split at its
 * first comma, both halves are parsed with the user's format settings, and each point is handed to
 * the caller's handler.
 */
#include "samples/DataFileReader.h"

#include "files/WholeFile.h"
#include "platform/AppError.h"
#include "platform/DateTimeParser.h"
#include "platform/FloatParser.h"
#include "platform/TextCodec.h"
#include "samples/DataFileWriter.h"

namespace samples {

namespace {

// The value text is read from its first 99 characters (code points; the text is UTF-8 here).
constexpr size_t kValueTextLimit = 99;

// Characters are counted by their lead bytes; with a limit of 2, the bytes of "aé b" are cut after
// "é", three bytes in. A text whose byte length is within the limit needs no scan.
std::string_view CutToCharacters(std::string_view text, size_t limit) {
  if (text.size() <= limit)
    return text;
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) { // a character starts here
      if (count == limit)
        return text.substr(0, i);
      ++count;
    }
  }
  return text;
}

} // namespace

DataFileReader::DataFileReader(platform::FormatSettings settings, double baseDateTime,
                               int currentYear)
    : settings_(std::move(settings)), baseDateTime_(baseDateTime), currentYear_(currentYear) {}

std::string DataFileReader::ReadFileBytes(const std::string& path) {
  std::string bytes;
  const std::optional<files::FileFailure> failure = files::WholeFile::Read(path, bytes);
  if (!failure)
    return bytes;
  // Only a failure to open carries the system's reason; any later read failure gets one fixed
  // message.
  if (failure->step == files::FileFailure::Step::Open)
    throw platform::AppError("Cannot open file \"" + files::AbsolutePath(path) + "\". "
                             + DataFileWriter::TrimErrorText(failure->reason));
  throw platform::AppError("Stream read error");
}

void DataFileReader::Read(const std::string& path, const PointHandler& onPoint) const {
  ReadBytes(ReadFileBytes(path), onPoint);
}

void DataFileReader::ReadBytes(std::string bytes, const PointHandler& onPoint) const {
  const std::string text = platform::DecodeFileText(std::move(bytes), settings_.codeset);
  // The parser is built once per read, not once per line.
  const platform::DateTimeParser dateTimeParser(settings_, currentYear_);
  const std::string_view decimalSeparator = settings_.decimalSeparator;
  platform::ForEachLine(text, [&](std::string_view line) {
    const size_t comma = line.find(',');
    // Without a comma, both parts are empty and go to the parsers as they are.
    const std::string_view dateTimeText =
        comma == std::string_view::npos ? std::string_view() : line.substr(0, comma);
    const std::string_view valueText =
        comma == std::string_view::npos ? std::string_view()
                                        : CutToCharacters(line.substr(comma + 1), kValueTextLimit);
    // The date-time is parsed before the value, so a line that is bad in both reports the
    // date-time's error.
    const double x = dateTimeParser.Parse(dateTimeText) - baseDateTime_;
    double y = 0;
    if (platform::TryParseFloat(valueText, decimalSeparator, y) != platform::FloatParseStatus::Ok)
      platform::ParseFloat(valueText, decimalSeparator); // throws the matching error
    onPoint(x, y);
  });
}

} // namespace samples
