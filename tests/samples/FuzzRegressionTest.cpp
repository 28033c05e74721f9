#include "samples/DataFileReader.h"

#include "../fuzz/FuzzSettings.h"
#include "common/SampleFiles.h"
#include "platform/AppError.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Catches the return of faults the fuzzer found in the reader and its parsers: every kept input
// must read to its end or stop with the program's own error, never crash or throw anything else.
TEST(FuzzRegression, KeptInputsReadOrFailCleanly) {
  const QDir dir(ORVELLA_TEST_DATA "/fuzz");
  const QStringList files = dir.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    const std::string input = test::ReadAll(dir.filePath(name).toStdString());
    if (input.empty())
      continue;
    const samples::DataFileReader reader(FuzzSettings(static_cast<unsigned char>(input[0])),
                                         platform::kBaseDateTime, 2025);
    try {
      reader.ReadBytes(input.substr(1), [](double, double) {});
    } catch (const platform::AppError&) {
    }
  }
}

} // namespace
