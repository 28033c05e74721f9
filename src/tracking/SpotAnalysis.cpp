#include "tracking/SpotAnalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace tracking {

namespace {

constexpr std::uint8_t kWhiteLevel = 255;
constexpr std::uint8_t kBlackLevel = 0;

// The dash pattern's level at position i along a cross hair.
constexpr std::uint8_t DashLevel(std::uint32_t i) {
  return i % 10 < 5 ? kWhiteLevel : kBlackLevel;
}

} // namespace

std::optional<SpotCentre> FindSpot(ImageBuffer& out, std::int32_t threshold) {
  if (out.IsEmpty())
    return std::nullopt;
  const std::uint32_t width = out.Width();
  const std::uint32_t height = out.Height();

  // Every pixel is overwritten, so a shared frame is not copied first: its pixels are read from
  // `source` while ours are written. Unshared, source and target are the same pixels and each one
  // is read before it is written.
  ImageBuffer previous;
  std::uint8_t* target = out.DetachForOverwrite(previous);
  const std::uint8_t* source = previous.IsEmpty() ? target : previous.ConstData();
  const std::size_t stride = out.Stride();

  // Gray levels are 0..255, so clamping the threshold to -1..255 keeps every comparison as it
  // was and lets it run on plain ints.
  const int cut = static_cast<int>(std::clamp<std::int32_t>(threshold, -1, 255));

  // Visited row by row (the picture's memory order); the sums do not depend on the order.
  std::uint64_t count = 0;
  std::uint64_t columnSum = 0;
  std::uint64_t rowSum = 0;
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* in = source + y * stride;
    std::uint8_t* outRow = target + y * stride;
    std::uint64_t rowCount = 0;
    std::uint64_t rowColumns = 0;
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t spot = in[x] > cut ? 1u : 0u;
      outRow[x] = static_cast<std::uint8_t>(0u - spot); // 255 for spot, 0 otherwise
      rowCount += spot;
      rowColumns += spot * x;
    }
    count += rowCount;
    columnSum += rowColumns;
    rowSum += rowCount * y;
  }
  if (count == 0)
    return std::nullopt;
  return SpotCentre{static_cast<double>(columnSum) / static_cast<double>(count),
                    static_cast<double>(rowSum) / static_cast<double>(count)};
}

std::int32_t RoundHalfEven(double value) {
  if (!(value >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) - 0.5
        && value <= static_cast<double>(std::numeric_limits<std::int32_t>::max()) + 0.5))
    throw std::out_of_range("value outside the integer range");
  double whole = std::floor(value);
  const double fraction = value - whole; // exact for doubles of this size
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
    whole += 1.0;
  if (whole > static_cast<double>(std::numeric_limits<std::int32_t>::max())
      || whole < static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    throw std::out_of_range("value outside the integer range");
  return static_cast<std::int32_t>(whole);
}

void DrawVerticalCrossHair(std::int32_t column, ImageBuffer& out) {
  if (out.IsEmpty() || column < 0 || static_cast<std::uint32_t>(column) >= out.Width())
    throw std::out_of_range("cross hair column outside the frame");
  const std::uint32_t height = out.Height();
  const std::size_t stride = out.Stride();
  std::uint8_t* pixel = out.MutableData() + static_cast<std::uint32_t>(column);
  for (std::uint32_t i = 0; i < height; ++i, pixel += stride)
    *pixel = DashLevel(i);
}

void DrawHorizontalCrossHair(std::int32_t row, ImageBuffer& out) {
  if (out.IsEmpty() || row < 0 || static_cast<std::uint32_t>(row) >= out.Height())
    throw std::out_of_range("cross hair row outside the frame");
  const std::uint32_t width = out.Width();
  std::uint8_t* pixels = out.MutableRow(static_cast<std::uint32_t>(row));
  for (std::uint32_t i = 0; i < width; ++i)
    pixels[i] = DashLevel(i);
}

} // namespace tracking
