// libFuzzer target: the data file reader (decoding, line splitting, both parsers) and the two
// parsers on their own. The first input byte picks the settings, the rest is the file's bytes.
// Besides crashes it checks that whatever the parsers accept is a usable number and that value
// texts written by us read back to the same text.
#include "FuzzSettings.h"
#include "platform/AppError.h"
#include "platform/DateTime.h"
#include "platform/DateTimeParser.h"
#include "platform/FloatParser.h"
#include "platform/FloatText.h"
#include "samples/DataFileReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition) {
  if (!condition)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const platform::FormatSettings settings = FuzzSettings(data[0]);
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const samples::DataFileReader reader(settings, platform::kBaseDateTime, 2025);
  try {
    reader.ReadBytes(bytes, [](double x, double y) {
      Check(std::isfinite(x));
      (void)y;
    });
  } catch (const platform::AppError&) {
  }

  const platform::DateTimeParser parser(settings, 2025);
  double dateTime = 0;
  if (parser.TryParse(bytes, dateTime)) {
    platform::DateTimeParts parts;
    Check(platform::TryDecodeDateTime(dateTime, parts));
  }

  double value = 0;
  if (platform::TryParseFloat(bytes, settings.decimalSeparator, value)
      == platform::FloatParseStatus::Ok) {
    Check(std::isfinite(value));
    const std::string text = platform::FormatGeneral15(value, settings.decimalSeparator);
    double again = 0;
    Check(platform::TryParseFloat(text, settings.decimalSeparator, again)
          == platform::FloatParseStatus::Ok);
    Check(platform::FormatGeneral15(again, settings.decimalSeparator) == text);
  }
  return 0;
}
