#include "chart/ChannelData.h"
#include "chart/ChartAxes.h"
#include "chart/YAutoScaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace chart {
// Ranges print as numbers in failure messages.
void PrintTo(const AxisRange& range, std::ostream* os) {
  *os << "[" << range.lower << ", " << range.upper << "]";
}
} // namespace chart

namespace {

struct YCase {
  const char* name;
  std::vector<double> ys;
  double spaceBelow;
  chart::AxisRange expected;
};

chart::ChannelSnapshot SnapshotOf(const std::vector<double>& ys) {
  static chart::ChannelData data;
  data.Clear();
  for (std::size_t i = 0; i < ys.size(); ++i)
    data.AddXYPoint(static_cast<double>(i), ys[i]);
  data.Refresh(false);
  return data.Display();
}

// Catches wrong margins, a wrong range for fewer than two points and an empty range for equal
// values.
TEST(ChartAxes, YRangeFromFreshData) {
  const std::vector<YCase> cases = {
      {"no point", {}, 0, {0, 260}},
      {"one point", {120}, 0, {0, 260}},
      {"two points, no margin below", {100, 200}, 0, {100, 210}},
      {"two points, default margin below", {100, 200}, 20, {90, 210}},
      {"order does not matter", {200, 150, 100}, 0, {100, 210}},
      {"all equal", {50, 50, 50}, 0, {49, 51}},
  };
  for (const YCase& c : cases) {
    chart::ChartAxes axes;
    axes.YScaling().SetSpaceBelow(c.spaceBelow);
    axes.Recompute(SnapshotOf(c.ys));
    EXPECT_EQ(axes.Y(), c.expected) << c.name;
    EXPECT_LT(axes.Y().lower, axes.Y().upper) << c.name;
  }
}

// Catches hysteresis that lets a bound creep inwards on small changes, holds it on large ones,
// or delays a bound that moves outwards.
TEST(ChartAxes, YHysteresis) {
  struct Step {
    double minY, maxY;
    chart::AxisRange expected;
  };
  // Space above 20 (10 % of the span), below 0, threshold 10 (5 %).
  const std::vector<Step> steps = {
      {100, 200, {100, 210}},
      // New upper 205.6 is 4.4 below 210; 5 % of (205.6 - 100) is 5.28: the bound stays.
      {100, 196, {100, 210}},
      // New upper 188 is 22 below: it moves.
      {100, 180, {100, 188}},
      // Outwards at once, by any amount.
      {99.9, 180, {99.9, 188.01}},
      {99.9, 180.1, {99.9, 188.12}},
      // New lower 103 is 3.1 above 99.9; 5 % of (180.1 - 103) is 3.855: it stays.
      {103, 180.1, {99.9, 188.12}},
      // New lower 110 is 10.1 above: it moves; the upper bound moved in too little and stays.
      {110, 180.1, {110, 188.12}},
  };
  chart::YAutoScaler scaler;
  scaler.SetSpaceBelow(0);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const chart::AxisRange r = scaler.Update(10, steps[i].minY, steps[i].maxY);
    EXPECT_DOUBLE_EQ(r.lower, steps[i].expected.lower) << "step " << i;
    EXPECT_DOUBLE_EQ(r.upper, steps[i].expected.upper) << "step " << i;
  }
  // Back to fewer than two points: the fixed range, and the next range is taken as it is.
  EXPECT_EQ(scaler.Update(1, 5, 5), (chart::AxisRange{0, 260}));
  EXPECT_DOUBLE_EQ(scaler.Update(2, 100, 110).upper, 111);
}

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

// Catches a Y range that overflows on extreme values: the span of 1.7E308 and -1.7E308 is
// beyond the largest double, and margins taken from it made the range [NaN, inf]. For every
// finite value the range must stay finite, non-empty, and hold all the data, with the margin the
// data allow.
TEST(ChartAxes, YRangeStaysFiniteForExtremeValues) {
  const std::vector<YCase> cases = {
      {"largest and smallest double", {kMax, -kMax}, 0, {-kMax, kMax}},
      {"largest and smallest, margin below", {kMax, -kMax}, 20, {-kMax, kMax}},
      {"1.7E308 and -1.7E308", {1.7e308, -1.7e308}, 0, {-1.7e308, kMax}},
      {"1.7E308 and -1.7E308, margin below", {1.7e308, -1.7e308}, 20, {-kMax, kMax}},
      {"huge span within range", {8e307, -8e307}, 20, {-9.6e307, 9.6e307}},
      {"largest with the tiniest", {kMax, kTiny}, 0, {kTiny, kMax}},
      {"smallest with the tiniest", {-kMax, kTiny}, 20, {-kMax, kTiny + kMax / 10}},
      {"two denormals", {kTiny, 2 * kTiny}, 0, {kTiny, 2 * kTiny}},
      {"one huge value among ordinary ones", {100, 1.7e308, 200}, 0, {100, kMax}},
      {"a single huge value", {1.7e308}, 0, {0, 260}},
      {"all equal at the largest double", {kMax, kMax, kMax}, 0, {kMax - kMax * 1e-9, kMax}},
      {"all equal at the smallest double", {-kMax, -kMax}, 0, {-kMax, -kMax + kMax * 1e-9}},
      {"all equal at -1.7E308", {-1.7e308, -1.7e308}, 20, {-1.7e308 - 1.7e299, -1.7e308 + 1.7e299}},
      {"all equal denormals", {kTiny, kTiny}, 0, {kTiny - 1, kTiny + 1}},
  };
  for (const YCase& c : cases) {
    SCOPED_TRACE(c.name);
    chart::ChartAxes axes;
    axes.YScaling().SetSpaceBelow(c.spaceBelow);
    axes.Recompute(SnapshotOf(c.ys));
    const chart::AxisRange y = axes.Y();
    EXPECT_TRUE(std::isfinite(y.lower) && std::isfinite(y.upper)) << y.lower << " " << y.upper;
    EXPECT_LT(y.lower, y.upper);
    EXPECT_DOUBLE_EQ(y.lower, c.expected.lower);
    EXPECT_DOUBLE_EQ(y.upper, c.expected.upper);
  }
}

// Catches a range that keeps a broken bound once extreme values have been shown: the range must
// follow the data again as soon as they allow, whether the chart passed through an empty display
// copy ("Clear Data") or went straight to other points (a data file opened between two refreshes),
// and stay finite while ordinary points join extreme ones.
TEST(ChartAxes, YRangeRecoversAfterExtremeValues) {
  const struct Step {
    const char* name;
    bool clearFirst;
    std::vector<double> ys; // added to the channel before the next refresh
    chart::AxisRange expected;
  } steps[] = {
      {"extreme values", false, {1.7e308, -1.7e308}, {-1.7e308, kMax}},
      {"ordinary values join them", false, {100, 200}, {-1.7e308, kMax}},
      {"replaced by ordinary values in one refresh", true, {100, 200}, {100, 210}},
      {"extreme values again", true, {-kMax, kMax}, {-kMax, kMax}},
      {"cleared", true, {}, {0, 260}},
      {"ordinary values after the clear", false, {50, 150}, {50, 160}},
  };
  chart::ChannelData data;
  chart::ChartAxes axes;
  axes.YScaling().SetSpaceBelow(0);
  double x = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.clearFirst)
      data.Clear();
    for (const double y : step.ys)
      data.AddXYPoint(x++, y);
    data.Refresh(false);
    axes.Recompute(data.Display());
    EXPECT_EQ(axes.Y(), step.expected);
  }
}

// Catches an X range with a margin, or an empty or missing range for few or equal points.
TEST(ChartAxes, XRangeSpansTheDataExactly) {
  EXPECT_EQ(chart::ChartAxes::AutoXRange(3, 1.25, 7.5), (chart::AxisRange{1.25, 7.5}));
  EXPECT_EQ(chart::ChartAxes::AutoXRange(0, 0, 0), (chart::AxisRange{0, 1}));
  EXPECT_EQ(chart::ChartAxes::AutoXRange(1, 10, 10), (chart::AxisRange{9.5, 10.5}));
  EXPECT_EQ(chart::ChartAxes::AutoXRange(2, 10, 10), (chart::AxisRange{9.5, 10.5}));
}

// Catches a zoomed axis that still follows new data, or one that ZoomOff does not release.
TEST(ChartAxes, ZoomedAxisKeepsItsRangeUntilZoomOff) {
  chart::ChartAxes axes;
  axes.YScaling().SetSpaceBelow(0);
  axes.Recompute(SnapshotOf({100, 200}));
  axes.ZoomX({0.2, 0.8});
  axes.ZoomY({120, 130});
  axes.Recompute(SnapshotOf({0, 100, 500}));
  EXPECT_EQ(axes.X(), (chart::AxisRange{0.2, 0.8}));
  EXPECT_EQ(axes.Y(), (chart::AxisRange{120, 130}));
  axes.ZoomOff();
  EXPECT_EQ(axes.X(), (chart::AxisRange{0, 2}));
  EXPECT_EQ(axes.Y(), (chart::AxisRange{0, 550}));

  // A range that cannot be shown zooms the axis where it stands.
  axes.ZoomY({5, 5});
  EXPECT_TRUE(axes.YZoomed());
  EXPECT_EQ(axes.Y(), (chart::AxisRange{0, 550}));
}

} // namespace
