#pragma once
// Helpers the data file tests share: date-time numbers of calendar dates, whole-file reads and
// writes of bytes, and the points of a round trip (write, read back, compare).
#include "platform/DateTime.h"
#include "platform/FloatParser.h"
#include "platform/FloatText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test {

inline double At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                 int millisecond = 0) {
  double date = 0;
  platform::TryEncodeDate(year, month, day, date);
  return date + platform::EncodeTime(hour, minute, second, millisecond);
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct Points {
  std::vector<double> x; // days since the base date-time
  std::vector<double> y;
};

// count points at times across both halves of the day, days above 12 and fifty years, with
// values of every notation (fixed, exponent, negative, zero, more than 15 digits).
inline Points VariedPoints(int count) {
  const double values[] = {312, 2000.0 / 7.0, -0.5, 1.5e-7, 1e20, 0, 123456789012345678.0, 640.25};
  Points points;
  for (int i = 0; i < count; ++i) {
    const double dateTime = At(1980 + i % 90, 1 + i % 12, 1 + (i * 7) % 28, (i * 5) % 24,
                               (i * 13) % 60, (i * 31) % 60, (i * 97) % 1000);
    points.x.push_back(dateTime - platform::kBaseDateTime);
    points.y.push_back(values[i % 8] * (1 + i / 1000.0));
  }
  return points;
}

// Each point read must be the one written as the file holds it: X as its date-time cut to the
// second, Y as its 15-digit text read back.
inline void ExpectReadBack(const Points& written, const Points& read,
                           const std::string& decimalSeparator) {
  ASSERT_EQ(read.x.size(), written.x.size());
  ASSERT_EQ(read.y.size(), written.y.size());
  for (size_t i = 0; i < written.x.size(); ++i) {
    SCOPED_TRACE(i);
    const double seconds = std::floor((written.x[i] + platform::kBaseDateTime) * 86400.0 + 1e-6);
    EXPECT_NEAR((read.x[i] + platform::kBaseDateTime) * 86400.0, seconds, 1e-3);
    const std::string text = platform::FormatGeneral15(written.y[i], decimalSeparator);
    EXPECT_EQ(read.y[i], platform::ParseFloat(text, decimalSeparator));
  }
}

} // namespace test
