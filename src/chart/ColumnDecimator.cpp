/*
 * Makes one pass over the snapshot, chunk by chunk, mapping each X to a pixel column and tracking
 * the run of consecutive points in the same column. When the column changes, Flush writes the
 * run's first, lowest, highest and last points, each once, in storage order. The last open run is
 * flushed after the loop.
 */
#include "chart/ColumnDecimator.h"

#include <cmath>
#include <cstdint>

namespace chart {

namespace {

struct Kept {
  std::size_t index;
  double x, y;
};

struct ColumnRun {
  std::int64_t column;
  Kept first, low, high, last;
};

void Emit(const Kept& k, std::vector<double>& xs, std::vector<double>& ys) {
  xs.push_back(k.x);
  ys.push_back(k.y);
}

// Writes a run's kept points in storage order, each once.
void Flush(const ColumnRun& r, std::vector<double>& xs, std::vector<double>& ys) {
  Emit(r.first, xs, ys);
  const Kept* a = &r.low;
  const Kept* b = &r.high;
  // Low and high are ordered by index to keep storage order. A point that is also first or last,
  // or that is both low and high, is written once.
  if (b->index < a->index)
    std::swap(a, b);
  if (a->index != r.first.index && a->index != r.last.index)
    Emit(*a, xs, ys);
  if (b->index != a->index && b->index != r.first.index && b->index != r.last.index)
    Emit(*b, xs, ys);
  if (r.last.index != r.first.index)
    Emit(r.last, xs, ys);
}

} // namespace

void ColumnDecimator::Run(const ChannelSnapshot& points, AxisRange xRange, int columns) {
  x_.clear();
  y_.clear();
  if (points.Empty())
    return;
  const double span = xRange.Span();
  // With an empty or reversed range, or no columns, scale is 0, so every finite point lands in
  // column 0 and forms one run.
  const double scale = span > 0 && columns > 0 ? columns / span : 0.0;
  const double lastColumn = columns;

  ColumnRun run{};
  bool open = false;
  std::size_t index = 0;
  for (std::size_t c = 0; c < points.ChunkCount(); ++c) {
    const auto xs = points.ChunkX(c);
    const auto ys = points.ChunkY(c);
    for (std::size_t i = 0; i < xs.size(); ++i, ++index) {
      const double x = xs[i];
      const double y = ys[i];
      // Range 0 to 10 over 100 columns gives scale 10: x = 2.37 gives pos 23.7, column 23. x = −5
      // clamps to column −1, and x = 50 to column 100.
      double pos = (x - xRange.lower) * scale;
      // Clamped before the conversion: far-off (or NaN) positions would not fit an integer.
      if (!(pos >= -1.0))
        pos = -1.0;
      else if (pos > lastColumn)
        pos = lastColumn;
      const auto column = static_cast<std::int64_t>(std::floor(pos));
      const Kept k{index, x, y};
      if (open && column == run.column) {
        // Strict comparisons keep the earliest of equal lows or highs, and a NaN y never replaces
        // them.
        if (y < run.low.y)
          run.low = k;
        if (y > run.high.y)
          run.high = k;
        run.last = k;
        continue;
      }
      if (open)
        Flush(run, x_, y_);
      // A new run starts with its one point as first, low, high and last.
      run = ColumnRun{column, k, k, k, k};
      open = true;
    }
  }
  if (open)
    Flush(run, x_, y_);
}

} // namespace chart
