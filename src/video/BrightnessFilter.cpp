#include "video/BrightnessFilter.h"

#include "tracking/SpotAnalysis.h"

#include <algorithm>

namespace video {

namespace {

// Saturating adds on bytes rather than a lookup table: the compiler turns these loops into SIMD
// code (a table lookup, or arithmetic widened to int, stays one byte at a time). Each main loop
// runs a multiple of 32 bytes, which lets the compiler drop its scalar remainder; the remainder
// runs the same arithmetic after it.
void Raise(std::uint8_t* pixels, std::size_t count, std::uint8_t up) {
  const std::uint8_t limit = static_cast<std::uint8_t>(255 - up);
  auto raise = [&](std::size_t i) {
    pixels[i] = pixels[i] > limit ? std::uint8_t{255} : static_cast<std::uint8_t>(pixels[i] + up);
  };
  const std::size_t blocks = count & ~std::size_t{31};
  for (std::size_t i = 0; i < blocks; ++i)
    raise(i);
  for (std::size_t i = blocks; i < count; ++i)
    raise(i);
}

void Lower(std::uint8_t* pixels, std::size_t count, std::uint8_t down) {
  auto lower = [&](std::size_t i) {
    pixels[i] = pixels[i] > down ? static_cast<std::uint8_t>(pixels[i] - down) : std::uint8_t{0};
  };
  const std::size_t blocks = count & ~std::size_t{31};
  for (std::size_t i = 0; i < blocks; ++i)
    lower(i);
  for (std::size_t i = blocks; i < count; ++i)
    lower(i);
}

} // namespace

std::int32_t BrightnessFilter::ShiftFor(float b) {
  // A brightness beyond -1..1 moves every level to an end of the range just the same.
  const double shift = std::clamp(static_cast<double>(b) * 255.0, -255.0, 255.0);
  return tracking::RoundHalfEven(shift);
}

void BrightnessFilter::Process(tracking::ImageBuffer& frame) const {
  const float b = Brightness(); // once per frame
  if (b == 0.0f || frame.IsEmpty())
    return;
  const std::int32_t shift = ShiftFor(b);
  if (shift == 0)
    return;

  std::uint8_t* pixels = frame.MutableData();
  const std::size_t count = frame.Stride() * frame.Height();
  if (shift > 0)
    Raise(pixels, count, static_cast<std::uint8_t>(shift));
  else
    Lower(pixels, count, static_cast<std::uint8_t>(-shift));
}

} // namespace video
