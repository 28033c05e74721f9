#include "platform/FloatText.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Case {
  double value;
  const char* text;
};

// Catches every departure from the general format with 15 significant digits: notation limits,
// rounding, dropped zeros, exponent form.
TEST(FloatText, GeneralFormatWith15Digits) {
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {312.0, "312"},
      {2000.0 / 7.0, "285.714285714286"},
      {0.00012, "0.00012"},
      {0.0001, "0.0001"},
      {0.00009999, "9.999E-5"},
      {1.5e-7, "1.5E-7"},
      {1e20, "1E20"},
      {1e15, "1E15"},
      {999999999999999.0, "999999999999999"},
      {9999999999999999.0, "1E16"},
      {123456789012345678.0, "1.23456789012346E17"},
      {-0.5, "-0.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.333333333333333"},
      {-2.5e-300, "-2.5E-300"},
      {1.7976931348623157e308, "1.79769313486232E308"},
      {100.0, "100"},
      {640.25, "640.25"},
      {std::nan(""), "NAN"},
      {INFINITY, "INF"},
      {-INFINITY, "-INF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::FormatGeneral15(c.value, "."), c.text) << c.value;
}

// Catches the decimal separator being hard-wired, in plain and scientific notation.
TEST(FloatText, UsesTheUsersDecimalSeparator) {
  EXPECT_EQ(platform::FormatGeneral15(312.5, ","), "312,5");
  EXPECT_EQ(platform::FormatGeneral15(1.5e-7, ","), "1,5E-7");
  EXPECT_EQ(platform::FormatGeneral15(312.0, ","), "312");
  EXPECT_EQ(platform::FormatGeneral15(0.25, "\xD9\xAB"), "0\xD9\xAB"
                                                         "25");
}

} // namespace
