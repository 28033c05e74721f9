#pragma once
// The text of the brightness box: the filter's brightness in fixed-point notation with two
// digits after the decimal separator, the value first rounded to ten significant digits, halves
// rounded away from zero ("-0.25", "0.00", "0.03" for the single-precision 0.025, "1.00").
#include <string>

std::string BrightnessText(float brightness, const std::string& decimalSeparator);
