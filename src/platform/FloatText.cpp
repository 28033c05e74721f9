/*
 * Writes a double in general format with 15 significant digits. NaN, infinities and zero get fixed
 * texts. Any other value is printed by to_chars in scientific form, and its digits and exponent
 * are taken back out of that text. Trailing zeros are then dropped, and the exponent decides
 * between plain and scientific layout.
 */
#include "platform/FloatText.h"

#include <charconv>
#include <cmath>

namespace platform {

void AppendGeneral15(std::string& out, double value, std::string_view decimalSeparator) {
  if (std::isnan(value)) {
    out += "NAN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-INF" : "INF";
    return;
  }
  if (value == 0) { // negative zero too
    out += '0';
    return;
  }
  // to_chars rounds correctly to 15 significant digits: "d.dddddddddddddde+XX".
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const char* p = buffer;
  const bool negative = *p == '-';
  if (negative)
    ++p;
  char digits[15];
  int count = 0;
  digits[count++] = *p++;
  if (*p == '.') {
    ++p;
    while (*p != 'e')
      digits[count++] = *p++;
  }
  ++p; // 'e'
  int exponent = 0;
  // std::from_chars for integers rejects a leading '+', so that sign is stepped over.
  std::from_chars(*p == '+' ? p + 1 : p, result.ptr, exponent);
  // At least one digit is kept, so 1E20 keeps its "1".
  while (count > 1 && digits[count - 1] == '0')
    --count;

  if (negative)
    out += '-';
  if (exponent >= -4 && exponent < 15) {
    // For 0.00015 the digits are "15" and the exponent is -4, so three zeros follow "0." and the
    // result is 0.00015.
    if (exponent < 0) {
      out += '0';
      out += decimalSeparator;
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out.append(digits, static_cast<size_t>(count));
      return;
    }
    const int whole = exponent + 1;
    // For 1500 the digits are "15" and whole is 4, so two zeros are appended and no separator is
    // written.
    if (count <= whole) {
      out.append(digits, static_cast<size_t>(count));
      out.append(static_cast<size_t>(whole - count), '0');
      return;
    }
    out.append(digits, static_cast<size_t>(whole));
    out += decimalSeparator;
    out.append(digits + whole, static_cast<size_t>(count - whole));
    return;
  }
  // For 1.5e-7 this writes "1.5E-7"; the exponent has no plus sign or leading zeros.
  out += digits[0];
  if (count > 1) {
    out += decimalSeparator;
    out.append(digits + 1, static_cast<size_t>(count - 1));
  }
  out += 'E';
  char exponentText[8];
  const auto end = std::to_chars(exponentText, exponentText + sizeof exponentText, exponent).ptr;
  out.append(exponentText, end);
}

std::string FormatGeneral15(double value, std::string_view decimalSeparator) {
  std::string out;
  AppendGeneral15(out, value, decimalSeparator);
  return out;
}

} // namespace platform
