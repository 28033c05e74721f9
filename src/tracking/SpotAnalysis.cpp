#include "tracking/SpotAnalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace tracking {

namespace {

constexpr std::uint8_t kWhiteLevel = 255;
constexpr std::uint8_t kBlackLevel = 0;

// The dash pattern's level at position i along a cross hair.
constexpr std::uint8_t DashLevel(std::uint32_t i) {
  return i % 10 < 5 ? kWhiteLevel : kBlackLevel;
}

struct RowTotals {
  std::uint64_t count = 0;   // spot pixels in the row
  std::uint64_t columns = 0; // sum of their columns
};

// Up to this width a row's column sum, at most width * (width - 1) / 2, fits in 32 bits.
constexpr std::uint32_t kNarrowRow = 65536;

// Cuts one row: spot pixels to white, the rest to black, and totals the spot pixels. For rows of
// ordinary width the main loop keeps 32-bit totals over a multiple of 16 pixels, which the
// compiler turns into SIMD code; the remainder, and very wide rows, take the 64-bit loop.
RowTotals CutRow(const std::uint8_t* __restrict in, std::uint8_t* __restrict out,
                 std::uint32_t width, int cut) {
  std::size_t x = 0;
  RowTotals totals;
  if (width <= kNarrowRow) {
    std::uint32_t count = 0;
    std::uint32_t columns = 0;
    const std::size_t blocks = width & ~std::size_t{15};
    for (; x < blocks; ++x) {
      const std::uint32_t spot = in[x] > cut ? 0xFFFFFFFFu : 0u;
      out[x] = static_cast<std::uint8_t>(spot); // 255 for spot, 0 otherwise
      count += spot & 1u;
      columns += spot & static_cast<std::uint32_t>(x);
    }
    totals = {count, columns};
  }
  for (; x < width; ++x) {
    const bool spot = in[x] > cut;
    out[x] = spot ? kWhiteLevel : kBlackLevel;
    totals.count += spot ? 1 : 0;
    totals.columns += spot ? x : 0;
  }
  return totals;
}

} // namespace

std::optional<SpotCentre> FindSpot(ImageBuffer& out, std::int32_t threshold) {
  if (out.IsEmpty())
    return std::nullopt;
  const std::uint32_t width = out.Width();
  const std::uint32_t height = out.Height();

  // Every pixel is overwritten, so the old pixels are not copied: they stay with `source` (and
  // with whoever shares them, unchanged) while `out` gets fresh pixels of its own from the pool.
  // Two distinct planes also let the row loop run as SIMD code.
  const ImageBuffer source = std::move(out);
  out.Reset(width, height);
  std::uint8_t* target = out.MutableData();
  const std::size_t stride = out.Stride();

  // Gray levels are 0..255, so clamping the threshold to -1..255 keeps every comparison as it
  // was and lets it run on plain ints.
  const int cut = static_cast<int>(std::clamp<std::int32_t>(threshold, -1, 255));

  // Visited row by row (the picture's memory order); the sums do not depend on the order.
  std::uint64_t count = 0;
  std::uint64_t columnSum = 0;
  std::uint64_t rowSum = 0;
  for (std::uint32_t y = 0; y < height; ++y) {
    const RowTotals row = CutRow(source.ConstRow(y), target + y * stride, width, cut);
    count += row.count;
    columnSum += row.columns;
    rowSum += row.count * y;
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
