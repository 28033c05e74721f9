#include "main_window/BrightnessText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

std::string BrightnessText(float brightness, const std::string& decimalSeparator) {
  // Work on decimal digits rather than binary doubles: a tie such as 0.125 must round up, and only
  // the digits left after rounding to ten significant places may decide a tie.
  char scientific[32];
  std::snprintf(scientific, sizeof scientific, "%.9e", static_cast<double>(brightness));
  const bool negative = scientific[0] == '-';
  const char* mantissa = scientific + (negative ? 1 : 0);
  std::string digits; // ten significant digits
  for (const char* p = mantissa; *p && *p != 'e'; ++p)
    if (*p != '.')
      digits += *p;
  const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);

  // The value is digits * 10^(exponent - 9); express it in hundredths, rounded half up.
  const int shift = exponent - 9 + 2; // power of ten that turns the digits into hundredths
  long long hundredths = 0;
  if (shift >= 0) {
    hundredths = std::atoll(digits.c_str());
    for (int i = 0; i < shift; ++i)
      hundredths *= 10;
  } else if (-shift <= static_cast<int>(digits.size())) {
    const std::size_t keep = digits.size() - static_cast<std::size_t>(-shift);
    hundredths = keep ? std::atoll(digits.substr(0, keep).c_str()) : 0;
    if (digits[keep] >= '5')
      ++hundredths;
  }
  if (hundredths == 0)
    return "0" + decimalSeparator + "00"; // no "-0.00"

  char text[48];
  std::snprintf(text, sizeof text, "%s%lld", negative ? "-" : "", hundredths / 100);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, "%02lld", hundredths % 100);
  return text + decimalSeparator + fraction;
}
