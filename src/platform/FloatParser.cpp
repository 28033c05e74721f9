#include "platform/FloatParser.h"

#include "platform/AppError.h"

#include <charconv>
#include <limits>
#include <string>

namespace platform {

namespace {

constexpr int kMaxExponentDigitsValue = 500;
// Significant digits handed to from_chars; the caller's 99-character cut keeps real texts well
// below it, and digits beyond it only shift the exponent.
constexpr int kMaxSignificantDigits = 120;

// The largest double, 1.7976931348623157E308, written with 15 significant digits (as the data
// file writer writes every value) rounds up to 1.79769313486232E308, a text just beyond the range
// of a double. Its digits, and the power of ten of its first digit:
constexpr std::string_view kLargestAt15Digits = "179769313486232";
constexpr long long kLargestExponent = 308;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether an overflowing number lies no further beyond the largest double than its 15-digit text:
// digits are its significant digits, the first standing for 10^exponent, and moreDigits says that
// non-zero digits beyond them were left out.
bool WithinRoundingOfLargest(std::string_view digits, long long exponent, bool moreDigits) {
  if (exponent != kLargestExponent)
    return false;
  while (!digits.empty() && digits.back() == '0')
    digits.remove_suffix(1);
  // Digit strings that start at the same power of ten compare as their numbers do.
  return digits < kLargestAt15Digits || (digits == kLargestAt15Digits && !moreDigits);
}

} // namespace

FloatParseStatus TryParseFloat(std::string_view text, std::string_view decimalSeparator,
                               double& value) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n && text[i] == ' ')
    ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  // The mantissa is gathered as an integer of significant digits and a power of ten, so that
  // from_chars sees a plain "<digits>e<exponent>" whatever the user's decimal separator is.
  char buffer[kMaxSignificantDigits + 16];
  int significant = 0;
  long long scale = 0; // power of ten applied to the gathered digits
  bool anyDigit = false;
  bool moreDigits = false; // a non-zero digit beyond the buffer
  bool separatorSeen = false;
  while (i < n) {
    const char c = text[i];
    if (IsDigit(c)) {
      anyDigit = true;
      if (significant == 0 && c == '0') {
        if (separatorSeen)
          --scale;
      } else if (significant < kMaxSignificantDigits) {
        buffer[significant++] = c;
        if (separatorSeen)
          --scale;
      } else {
        moreDigits = moreDigits || c != '0';
        if (!separatorSeen)
          ++scale;
      }
      ++i;
    } else if (!separatorSeen && !decimalSeparator.empty()
               && text.substr(i, decimalSeparator.size()) == decimalSeparator) {
      separatorSeen = true;
      i += decimalSeparator.size();
    } else {
      break;
    }
  }
  if (!anyDigit)
    return FloatParseStatus::Invalid;

  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      exponentNegative = text[i] == '-';
      ++i;
    }
    int exponent = 0;
    while (i < n && IsDigit(text[i]) && exponent < kMaxExponentDigitsValue) {
      exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (i < n && IsDigit(text[i]))
      return FloatParseStatus::Invalid;
    scale += exponentNegative ? -exponent : exponent;
  }
  while (i < n && text[i] == ' ')
    ++i;
  if (i != n)
    return FloatParseStatus::Invalid;

  if (significant == 0) {
    value = negative ? -0.0 : 0.0;
    return FloatParseStatus::Ok;
  }
  int length = significant;
  buffer[length++] = 'e';
  length =
      static_cast<int>(std::to_chars(buffer + length, buffer + sizeof buffer, scale).ptr - buffer);
  double parsed = 0;
  const auto result = std::from_chars(buffer, buffer + length, parsed);
  if (result.ec == std::errc::result_out_of_range) {
    // The first significant digit stands for 10^(significant - 1 + scale): above 1 the number
    // was too large, below it too small. A number that is too large only because the largest
    // double was rounded up to 15 digits is that double, so that every file we write opens again.
    const long long exponent = significant - 1 + scale;
    if (exponent <= 0)
      parsed = 0;
    else if (WithinRoundingOfLargest({buffer, static_cast<size_t>(significant)}, exponent,
                                     moreDigits))
      parsed = std::numeric_limits<double>::max();
    else
      return FloatParseStatus::Overflow;
  } else if (result.ec != std::errc()) {
    return FloatParseStatus::Invalid;
  }
  value = negative ? -parsed : parsed;
  return FloatParseStatus::Ok;
}

double ParseFloat(std::string_view text, std::string_view decimalSeparator) {
  double value = 0;
  switch (TryParseFloat(text, decimalSeparator, value)) {
  case FloatParseStatus::Ok:
    return value;
  case FloatParseStatus::Overflow:
    throw AppError("Floating point overflow");
  case FloatParseStatus::Invalid:
    break;
  }
  throw AppError("'" + std::string(text) + "' is not a valid floating point value");
}

} // namespace platform
