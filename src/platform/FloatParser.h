#pragma once
// Reads a value text of a data line as a double, with the user's decimal separator: leading
// blanks, an optional sign, digits with at most one decimal separator, an optional exponent ("E"
// or "e", an optional sign, digits; none counts as 0; digits are read while their value is below
// 500 and a digit left over fails), trailing blanks, the end. Blanks are spaces only; no tab and
// no thousands separator. A number beyond the range of a double overflows, except one no larger
// than 1.79769313486232E308 (the largest double as written with 15 digits), which reads as the
// largest double; a number too close to zero becomes the nearest double (maybe 0).
//
// The caller cuts the text to what may be read (a data line's value text: 99 characters). Pure
// functions, safe on any thread; the Try form neither throws nor allocates.
#include <string_view>

namespace platform {

enum class FloatParseStatus { Ok, Invalid, Overflow };

FloatParseStatus TryParseFloat(std::string_view text, std::string_view decimalSeparator,
                               double& value);

// Throws AppError("'<text>' is not a valid floating point value") or
// AppError("Floating point overflow").
double ParseFloat(std::string_view text, std::string_view decimalSeparator);

} // namespace platform
