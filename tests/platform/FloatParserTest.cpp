#include "platform/FloatParser.h"

#include "platform/AppError.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <span>
#include <string>

namespace {

using platform::FloatParseStatus;

struct Case {
  const char* text;
  FloatParseStatus status;
  double value;
};

// Each text, read with "." as the decimal separator, gives its status and, when Ok, its value.
void ExpectParses(std::span<const Case> cases) {
  for (const auto& c : cases) {
    double value = -12345;
    const FloatParseStatus status = platform::TryParseFloat(c.text, ".", value);
    EXPECT_EQ(status, c.status) << "'" << c.text << "'";
    if (status == FloatParseStatus::Ok && c.status == FloatParseStatus::Ok) {
      EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
  }
}

// Catches texts accepted or refused against the value text rules (blanks, sign, one separator,
// exponent limit, nothing after), and wrong values for the accepted ones.
TEST(FloatParser, AcceptsAndRefusesValueTexts) {
  const Case cases[] = {
      {" 312", FloatParseStatus::Ok, 312.0},
      {" 285.714285714286", FloatParseStatus::Ok, 285.714285714286},
      {"-0.5", FloatParseStatus::Ok, -0.5},
      {"+7", FloatParseStatus::Ok, 7.0},
      {"  1.5E-7  ", FloatParseStatus::Ok, 1.5e-7},
      {"1e20", FloatParseStatus::Ok, 1e20},
      {"1E+3", FloatParseStatus::Ok, 1000.0},
      {"1E", FloatParseStatus::Ok, 1.0},
      {"2e-", FloatParseStatus::Ok, 2.0},
      {".5", FloatParseStatus::Ok, 0.5},
      {"5.", FloatParseStatus::Ok, 5.0},
      {"000123.4500", FloatParseStatus::Ok, 123.45},
      {"0", FloatParseStatus::Ok, 0.0},
      {"1E0000000003", FloatParseStatus::Ok, 1000.0},
      {"1E499", FloatParseStatus::Overflow, 0},
      {"1E308", FloatParseStatus::Ok, 1e308},
      {"1.8E308", FloatParseStatus::Overflow, 0},
      {"-1E400", FloatParseStatus::Overflow, 0},
      {"1E-400", FloatParseStatus::Ok, 0.0},
      {"1E-320", FloatParseStatus::Ok, 1e-320},
      {"0.0000001E-499", FloatParseStatus::Ok, 0.0},
      {"1E500", FloatParseStatus::Overflow, 0},
      {"1E5000", FloatParseStatus::Invalid, 0},
      {"", FloatParseStatus::Invalid, 0},
      {" ", FloatParseStatus::Invalid, 0},
      {"-", FloatParseStatus::Invalid, 0},
      {".", FloatParseStatus::Invalid, 0},
      {"E5", FloatParseStatus::Invalid, 0},
      {"1.2.3", FloatParseStatus::Invalid, 0},
      {"1,5", FloatParseStatus::Invalid, 0},
      {"1,000", FloatParseStatus::Invalid, 0},
      {"\t5", FloatParseStatus::Invalid, 0},
      {"5\t", FloatParseStatus::Invalid, 0},
      {"abc", FloatParseStatus::Invalid, 0},
      {"12abc", FloatParseStatus::Invalid, 0},
      {"- 5", FloatParseStatus::Invalid, 0},
      {"5 5", FloatParseStatus::Invalid, 0},
      {"1e5.0", FloatParseStatus::Invalid, 0},
      {"0x10", FloatParseStatus::Invalid, 0},
      {"inf", FloatParseStatus::Invalid, 0},
      {"nan", FloatParseStatus::Invalid, 0},
  };
  ExpectParses(cases);
}

// Catches the largest values the program writes refusing to open again: the largest double is
// written as its 15-digit text 1.79769313486232E308, just beyond the range of a double, which
// must read as the largest double (either sign, however written), while texts further out still
// overflow.
TEST(FloatParser, ReadsTheLargestDoubleAsWrittenWith15Digits) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  // Beyond the rounding by a digit that only a long run of digits reaches.
  const std::string farDigit = "1.79769313486232" + std::string(130, '0') + "1E308";
  const Case cases[] = {
      {"1.79769313486232E308", FloatParseStatus::Ok, kLargest},
      {" -1.79769313486232E308", FloatParseStatus::Ok, -kLargest},
      {"1.797693134862320000E308", FloatParseStatus::Ok, kLargest},
      {"179769313486232E294", FloatParseStatus::Ok, kLargest},
      {"0.00179769313486232e311", FloatParseStatus::Ok, kLargest},
      {"1.7976931348623159E308", FloatParseStatus::Ok, kLargest},
      {"1.7976931348623157E308", FloatParseStatus::Ok, kLargest},
      {"1.79769313486231E308", FloatParseStatus::Ok, 1.79769313486231e308},
      {"1.797693134862320001E308", FloatParseStatus::Overflow, 0},
      {"1.79769313486233E308", FloatParseStatus::Overflow, 0},
      {"-1.79769313486233E308", FloatParseStatus::Overflow, 0},
      {"1.8E308", FloatParseStatus::Overflow, 0},
      {"1E309", FloatParseStatus::Overflow, 0},
      {"1.7976931348624E308", FloatParseStatus::Overflow, 0},
      {farDigit.c_str(), FloatParseStatus::Overflow, 0},
  };
  ExpectParses(cases);
}

// Catches digits beyond the from_chars buffer being lost from the magnitude.
TEST(FloatParser, LongDigitRunsKeepTheirMagnitude) {
  double value = 0;
  const std::string ones(200, '1');
  ASSERT_EQ(platform::TryParseFloat(ones, ".", value), FloatParseStatus::Ok);
  EXPECT_DOUBLE_EQ(value, 1.1111111111111111e199);
  ASSERT_EQ(platform::TryParseFloat("0." + std::string(150, '0') + "25", ".", value),
            FloatParseStatus::Ok);
  EXPECT_DOUBLE_EQ(value, 2.5e-151);
}

// Catches the decimal separator being hard-wired: a comma locale reads "312,5" and refuses "312.5".
TEST(FloatParser, UsesTheUsersDecimalSeparator) {
  double value = 0;
  ASSERT_EQ(platform::TryParseFloat(" 312,5", ",", value), FloatParseStatus::Ok);
  EXPECT_EQ(value, 312.5);
  EXPECT_EQ(platform::TryParseFloat(" 312.5", ",", value), FloatParseStatus::Invalid);
}

// Catches wrong message texts: the value text is quoted as given, leading blank included.
TEST(FloatParser, ThrowsTheMessagesUsersSee) {
  try {
    platform::ParseFloat(" 12abc", ".");
    FAIL();
  } catch (const platform::AppError& e) {
    EXPECT_STREQ(e.what(), "' 12abc' is not a valid floating point value");
  }
  try {
    platform::ParseFloat(" 1E400", ".");
    FAIL();
  } catch (const platform::AppError& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
}

} // namespace
