#pragma once
// The frame handler's analysis: cut the frame by the threshold into a black-and-white picture,
// take the mean column and row of the white pixels as the spot's centre, and draw the dashed
// cross hairs through it. Pure functions on one ImageBuffer; they run on the capture worker.
#include "tracking/ImageBuffer.h"

#include <cstdint>
#include <optional>

namespace tracking {

struct SpotCentre {
  double x = 0; // mean column of the spot pixels
  double y = 0; // mean row of the spot pixels
};

// Sets every pixel whose gray level is greater than `threshold` (a signed comparison: equal is
// not spot) to white and every other pixel to black, each pixel written once, and returns the
// spot pixels' mean column and mean row, or nothing when no pixel passed (the frame is then all
// black). The caller reads the threshold once per frame, so every pixel is judged by the same
// value. Sums are 64-bit, so frames of any size give the exact mean. `out` is given fresh pixels
// of its own (the old ones are read, not copied), so whoever shares its old pixels sees no change.
std::optional<SpotCentre> FindSpot(ImageBuffer& out, std::int32_t threshold);

// Nearest integer, ties to even (10.5 -> 10, 11.5 -> 12), whatever the floating-point rounding
// mode of the thread. Throws std::out_of_range for NaN or a value outside the int32 range.
std::int32_t RoundHalfEven(double value);

// A dashed line across the whole frame through `column` (top to bottom) or `row` (left to right):
// pixel i is white when i mod 10 is below 5, black otherwise, beginning with white at the first
// row or column. Throws std::out_of_range for a negative or outside coordinate or an empty frame.
void DrawVerticalCrossHair(std::int32_t column, ImageBuffer& out);
void DrawHorizontalCrossHair(std::int32_t row, ImageBuffer& out);

} // namespace tracking
