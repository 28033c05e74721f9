/*
 * Checks that ColumnDecimator reduces XY points to each column's first point, extremes and last
 * point, kept in storage order. Decimate loads the points into a ChannelData, refreshes it, and
 * runs the decimator over its display snapshot. It then pairs the decimator's X and Y outputs back
 * into points. Each expected list is written out exactly.
 */
#include "chart/ColumnDecimator.h"
#include "chart/ChannelData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using XY = std::vector<std::pair<double, double>>;

XY Decimate(const XY& points, chart::AxisRange range, int columns) {
  chart::ChannelData data;
  for (const auto& [x, y] : points)
    data.AddXYPoint(x, y);
  // The decimator reads Display(), taken after this Refresh, so the added points are in it.
  data.Refresh(false);
  chart::ColumnDecimator d;
  d.Run(data.Display(), range, columns);
  XY out;
  // Pairs the outputs by index, taking the length from X().
  for (std::size_t i = 0; i < d.X().size(); ++i)
    out.emplace_back(d.X()[i], d.Y()[i]);
  return out;
}

// Catches a decimation that sorts, loses a column's extremes, duplicates points or reorders them.
TEST(ColumnDecimator, KeepsFirstExtremesAndLastInStorageOrder) {
  struct Case {
    const char* name;
    XY in;
    XY out;
  };
  // X 0 to 10 over 10 columns: one column per X unit.
  const Case cases[] = {
      {"one point per column", {{0.5, 1}, {1.5, 2}, {2.5, 3}}, {{0.5, 1}, {1.5, 2}, {2.5, 3}}},
      {"max before min",
       {{0.1, 5}, {0.2, 9}, {0.3, 7}, {0.4, 1}, {0.5, 6}, {0.6, 4}},
       {{0.1, 5}, {0.2, 9}, {0.4, 1}, {0.6, 4}}},
      {"min before max",
       {{0.1, 5}, {0.2, 1}, {0.3, 9}, {0.4, 4}},
       {{0.1, 5}, {0.2, 1}, {0.3, 9}, {0.4, 4}}},
      {"first is the minimum", {{0.1, 1}, {0.2, 5}, {0.3, 3}}, {{0.1, 1}, {0.2, 5}, {0.3, 3}}},
      {"last is the maximum",
       {{0.1, 3}, {0.2, 2}, {0.3, 2.5}, {0.4, 9}},
       {{0.1, 3}, {0.2, 2}, {0.4, 9}}},
      {"X going back: runs, not sorting",
       {{5.5, 1}, {1.5, 2}, {5.6, 3}, {5.7, 4}},
       {{5.5, 1}, {1.5, 2}, {5.6, 3}, {5.7, 4}}},
      {"points outside share an edge column",
       {{-50, 1}, {-40, 7}, {-30, 2}, {0.5, 3}, {40, 4}, {90, 0}, {95, 5}},
       {{-50, 1}, {-40, 7}, {-30, 2}, {0.5, 3}, {40, 4}, {90, 0}, {95, 5}}},
      {"many outside keep their extremes",
       {{-50, 1}, {-49, 7}, {-48, 0}, {-47, 3}, {-46, 2}, {0.5, 3}},
       {{-50, 1}, {-49, 7}, {-48, 0}, {-46, 2}, {0.5, 3}}},
  };
  // Each case uses X 0 to 10 over 10 columns, and a failure prints the case's name.
  for (const Case& c : cases)
    EXPECT_EQ(Decimate(c.in, {0, 10}, 10), c.out) << c.name;
}

// Catches a reader that loses points at chunk borders or merges runs across them.
TEST(ColumnDecimator, RunsCrossChunkBorders) {
  XY in;
  // Two whole chunks plus three points, so the data reaches into a third chunk.
  const std::size_t n = 2 * chart::ChannelSnapshot::kChunkPoints + 3;
  for (std::size_t i = 0; i < n; ++i)
    in.emplace_back(0.5, i == n / 2 ? 100.0 : static_cast<double>(i % 7));
  // A range of 0 to 1 over one column puts every point in the same column.
  const XY out = Decimate(in, {0, 1}, 1);
  EXPECT_EQ(out, (XY{{0.5, 0}, {0.5, 100}, {0.5, static_cast<double>((n - 1) % 7)}}));
}

} // namespace
