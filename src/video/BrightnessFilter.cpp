#include "video/BrightnessFilter.h"

#include "tracking/SpotAnalysis.h"

#include <algorithm>
#include <array>

namespace video {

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

  std::array<std::uint8_t, 256> table;
  for (int level = 0; level < 256; ++level)
    table[static_cast<std::size_t>(level)] =
        static_cast<std::uint8_t>(std::clamp(level + shift, 0, 255));

  std::uint8_t* pixels = frame.MutableData();
  const std::size_t count = frame.Stride() * frame.Height();
  for (std::size_t i = 0; i < count; ++i)
    pixels[i] = table[pixels[i]];
}

} // namespace video
