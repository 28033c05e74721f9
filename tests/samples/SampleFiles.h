#pragma once
// Helpers the data file tests share: date-time numbers of calendar dates and whole-file reads
// and writes of bytes.
#include "platform/DateTime.h"

#include <fstream>
#include <iterator>
#include <string>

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

} // namespace test
