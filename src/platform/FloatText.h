#pragma once
// A double in the general number format with 15 significant digits: plain notation for 0 and
// for magnitudes from 0.0001 up to (not including) 1E15, scientific otherwise ("1.5E-7", "1E20");
// trailing zeros dropped; the decimal separator only when a fraction remains; no thousands
// separators. Not-a-number and infinities are written "NAN", "INF" and "-INF".
//
// Runs once per data line, so it formats into the caller's buffer without allocating more than
// the buffer's growth. Pure functions, safe on any thread.
#include <string>
#include <string_view>

namespace platform {

void AppendGeneral15(std::string& out, double value, std::string_view decimalSeparator);
std::string FormatGeneral15(double value, std::string_view decimalSeparator);

} // namespace platform
