#include "main_window/BrightnessText.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

void AppendInteger(std::string& out, long long value, int minDigits) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(static_cast<size_t>(std::max<long long>(0, minDigits - (end - buffer))), '0');
  out.append(buffer, end);
}

} // namespace

std::string BrightnessText(float brightness, const std::string& decimalSeparator) {
  // Work on decimal digits rather than binary doubles: a tie such as 0.125 must round up, and only
  // the digits left after rounding to ten significant places may decide a tie. to_chars, unlike
  // the printf family, ignores the process's locale: its text is always "-d.ddddddddde-XX".
  char scientific[32];
  const char* const end =
      std::to_chars(scientific, scientific + sizeof scientific, static_cast<double>(brightness),
                    std::chars_format::scientific, 9)
          .ptr;
  const std::string_view text(scientific, static_cast<size_t>(end - scientific));
  const bool negative = text.front() == '-';
  const size_t e = text.find('e');
  std::string digits; // ten significant digits
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.')
      digits += text[i];
  const char* exponentText = scientific + e + 1;
  if (*exponentText == '+')
    ++exponentText;
  int exponent = 0;
  std::from_chars(exponentText, end, exponent);

  // The value is digits * 10^(exponent - 9); express it in hundredths, rounded half up.
  const int shift = exponent - 9 + 2; // power of ten that turns the digits into hundredths
  long long hundredths = 0;
  if (shift >= 0) {
    std::from_chars(digits.data(), digits.data() + digits.size(), hundredths);
    for (int i = 0; i < shift; ++i)
      hundredths *= 10;
  } else if (-shift <= static_cast<int>(digits.size())) {
    const std::size_t keep = digits.size() - static_cast<std::size_t>(-shift);
    std::from_chars(digits.data(), digits.data() + keep, hundredths); // none kept: stays 0
    if (digits[keep] >= '5')
      ++hundredths;
  }

  std::string out;
  if (negative && hundredths != 0) // no "-0.00"
    out += '-';
  AppendInteger(out, hundredths / 100, 1);
  out += decimalSeparator;
  AppendInteger(out, hundredths % 100, 2);
  return out;
}
