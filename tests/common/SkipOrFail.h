#pragma once
// For tests that need what not every machine gives: the superuser, a loop-mounted disk, another
// user's file. Elsewhere they skip with their reason. Where ORVELLA_NO_SKIPS is set (CI sets it),
// such a skip is a failure instead, so a machine that cannot run them never passes them unseen.
//
//   if (!disk.Error().isEmpty())
//     ORVELLA_SKIP_OR_FAIL() << "no ext4 file system: " << ...;
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace test {

inline bool SkipsFail() {
  const char* value = std::getenv("ORVELLA_NO_SKIPS");
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

} // namespace test

#define ORVELLA_SKIP_OR_FAIL()                                                                     \
  return GTEST_MESSAGE_AT_(__FILE__, __LINE__,                                                     \
                           ::test::SkipsFail() ? "cannot run here, and ORVELLA_NO_SKIPS is set"    \
                                               : "",                                               \
                           ::test::SkipsFail() ? ::testing::TestPartResult::kFatalFailure          \
                                               : ::testing::TestPartResult::kSkip)
