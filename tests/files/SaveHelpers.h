#pragma once
// What the save tests share: a data file saved as the program saves it, the bytes such a save
// writes, and a comparison of whole files that says where they differ.
#include "files/WholeFile.h"
#include "samples/DataFileWriter.h"

#include "common/ChildProcess.h"
#include "common/SampleFiles.h"
#include "platform/AppError.h"
#include "platform/FormatSettings.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace test {

// A table of save cases whose tests set the writer's test seam, emptied again after each case.
template <typename Case> class SeamTest : public ::testing::TestWithParam<Case> {
protected:
  void TearDown() override { files::WholeFile::pauseForTests = nullptr; }
};

inline const platform::FormatSettings kUs = platform::FormatSettings::EnglishUnitedStates();

// Saves count points of about 30 bytes a line over path; gives the message the user would be
// shown, or "(no error)".
inline std::string Save(const std::string& path, size_t count) {
  const std::vector<double> x(count, 0.5);
  const std::vector<double> y(count, 123.456);
  try {
    samples::DataFileWriter(kUs).Write(path, x, y);
  } catch (const platform::AppError& e) {
    return e.what();
  }
  return "(no error)";
}

// Saves as Save does, in a child process that runs as an ordinary user, whom permission bits and
// quotas bind as they bind a user.
inline std::string SaveAsAnOrdinaryUser(const std::string& path, size_t count) {
  return InChild([&] {
    if (!DropPrivileges())
      return std::string("(no unprivileged user)");
    return Save(path, count);
  });
}

// Compares whole files without printing thousands of lines when they differ: says where they
// begin to differ and how many of their last bytes agree (a file half new, half old agrees at
// both ends).
inline ::testing::AssertionResult Holds(const std::string& path, const std::string& bytes) {
  if (access(path.c_str(), F_OK) != 0)
    return ::testing::AssertionFailure() << path << " is not there";
  const std::string held = ReadAll(path);
  if (held == bytes)
    return ::testing::AssertionSuccess();
  const auto differ = std::mismatch(held.begin(), held.end(), bytes.begin(), bytes.end());
  const auto agree = std::mismatch(held.rbegin(), held.rend(), bytes.rbegin(), bytes.rend());
  return ::testing::AssertionFailure()
         << path << " holds " << held.size() << " bytes where " << bytes.size()
         << " are expected; they differ from byte " << (differ.first - held.begin())
         << ", and their last " << (agree.first - held.rbegin()) << " bytes agree";
}

// What Save writes, or with another value, lines of the same length that differ from them.
inline std::string BytesOf(size_t count, double value = 123.456) {
  const std::vector<double> x(count, 0.5);
  const std::vector<double> y(count, value);
  return samples::DataFileWriter(kUs).BuildBytes(x, y);
}

// The value of the old files' lines.
inline constexpr double kOldValue = 654.321;

} // namespace test
