#include "samples/DataFileReader.h"
#include "samples/DataFileWriter.h"

#include "common/SampleFiles.h"
#include "common/ScratchFolder.h"
#include "platform/DateTimeText.h"

#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <vector>

namespace {

using platform::kBaseDateTime;

struct Locale {
  const char* name;
  platform::FormatSettings settings;
};

platform::FormatSettings Make(const char* shortDate, const char* am, const char* pm,
                              const char* decimal, const char* codeset) {
  auto s = platform::FormatSettings::EnglishUnitedStates();
  s.shortDateFormat = shortDate;
  s.amText = am;
  s.pmText = pm;
  s.decimalSeparator = decimal;
  s.codeset = codeset;
  return s;
}

// Catches a saved file that does not read back as the saved points under the same settings:
// month-first, day-first and year-first short dates, empty AM/PM texts, comma decimals, UTF-8.
// Each X comes back as its date-time cut to the second, each Y as its 15-digit text.
TEST(DataFileRoundTrip, SaveThenLoadGivesThePointsBack) {
  const Locale locales[] = {
      {"month first", Make("%m/%d/%Y", "AM", "PM", ".", "CP1252")},
      {"day first", Make("%d/%m/%Y", "AM", "PM", ",", "UTF-8")},
      {"year first", Make("%Y/%m/%d", "AM", "PM", ".", "ISO-8859-1")},
      {"empty AM/PM", Make("%d/%m/%Y", "", "", ".", "UTF-8")},
      {"own AM/PM", Make("%d/%m/%Y", "vorm.", "nachm.", ",", "ISO-8859-1")},
  };
  const test::Points written = test::VariedPoints(400);
  for (const auto& locale : locales) {
    SCOPED_TRACE(locale.name);
    QTemporaryDir dir;
    const std::string path = dir.filePath("round.txt").toStdString();
    samples::DataFileWriter(locale.settings).Write(path, written.x, written.y);
    test::Points read;
    samples::DataFileReader(locale.settings, kBaseDateTime, 2025)
        .Read(path, [&](double px, double py) {
          read.x.push_back(px);
          read.y.push_back(py);
        });
    test::ExpectReadBack(written, read, locale.settings.decimalSeparator);
  }
}

// Catches a saved file that no longer opens at its largest values: from just below the largest
// double up to it, a value is written as 1.79769313486232E308, beyond the range of a double, and
// opening the file stopped there with "Floating point overflow". Every line must load, such a
// value as the largest double, with either decimal separator.
TEST(DataFileRoundTrip, LargestValuesOpenAgain) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  const struct {
    double written;
    double read;
  } values[] = {
      {kLargest, kLargest},
      {-kLargest, -kLargest},
      {std::nextafter(kLargest, 0.0), kLargest},
      {1.79769313486231e308, 1.79769313486231e308},
      {-1e308, -1e308},
  };
  test::Points written = test::VariedPoints(static_cast<int>(std::size(values)));
  for (size_t i = 0; i < std::size(values); ++i)
    written.y[i] = values[i].written;
  for (const char* decimal : {".", ","}) {
    SCOPED_TRACE(decimal);
    const auto settings = Make("%m/%d/%Y", "AM", "PM", decimal, "UTF-8");
    QTemporaryDir dir;
    const std::string path = dir.filePath("largest.txt").toStdString();
    samples::DataFileWriter(settings).Write(path, written.x, written.y);
    std::vector<double> read;
    samples::DataFileReader(settings, kBaseDateTime, 2025).Read(path, [&](double, double py) {
      read.push_back(py);
    });
    ASSERT_EQ(read.size(), std::size(values));
    for (size_t i = 0; i < std::size(values); ++i)
      EXPECT_EQ(read[i], values[i].read) << i;
  }
}

// Catches a path turned into text on its way to the file: a folder whose name is not valid UTF-8
// (the byte FF) must be written and read like any other, under its own bytes.
TEST(DataFileRoundTrip, FolderWhoseNameIsNotUtf8) {
  const test::ScratchFolder dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string folder = dir.Path() + "/bad" + '\xFF' + "dir";
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string path = folder + "/run.txt";
  const auto settings = platform::FormatSettings::EnglishUnitedStates();
  const double x[] = {0.5};
  const double y[] = {312};
  samples::DataFileWriter(settings).Write(path, x, y);
  EXPECT_EQ(test::ReadAll(path), "08/10/14 12:00:00PM, 312\r\n");
  std::vector<double> readY;
  samples::DataFileReader(settings, kBaseDateTime, 2025).Read(path, [&](double, double py) {
    readY.push_back(py);
  });
  EXPECT_EQ(readY, std::vector<double>{312});
}

} // namespace
