#pragma once
// What each chart axis shows. An axis that is not zoomed follows the display copy: X from its
// smallest to its largest X value without margin, Y as YAutoScaler says. A zoomed axis keeps its
// own range, whatever new data arrive, until ZoomOff.
//
// With fewer than two points, or all X values equal, the X axis shows one day centred on the
// point (0 to 1 when there is none): the point stays in view and the range is never empty.
//
// Used on the main thread only.
#include "chart/AxisRange.h"
#include "chart/ChannelSnapshot.h"
#include "chart/YAutoScaler.h"

#include <optional>

namespace chart {

class ChartAxes {
public:
  YAutoScaler& YScaling() { return yScaling_; }
  const YAutoScaler& YScaling() const { return yScaling_; }

  // Takes in the display copy after it changed: its X extent and the automatic ranges.
  void Recompute(const ChannelSnapshot& display);

  AxisRange X() const { return xZoom_.value_or(autoX_); }
  AxisRange Y() const { return yZoom_.value_or(autoY_); }
  bool XZoomed() const { return xZoom_.has_value(); }
  bool YZoomed() const { return yZoom_.has_value(); }

  // Zooms the axis to range. A range that is empty, reversed or not finite cannot be shown: the
  // axis is then zoomed at the range it shows now.
  void ZoomX(AxisRange range);
  void ZoomY(AxisRange range);
  // Both axes follow the data again.
  void ZoomOff();

  // The smallest and largest X of the display copy; empty when it holds no point.
  std::optional<AxisRange> DataX() const { return dataX_; }

  static AxisRange AutoXRange(std::size_t count, double minX, double maxX);

private:
  YAutoScaler yScaling_;
  AxisRange autoX_{0.0, 1.0};
  AxisRange autoY_ = YAutoScaler::kFewPointsRange;
  std::optional<AxisRange> xZoom_;
  std::optional<AxisRange> yZoom_;
  std::optional<AxisRange> dataX_;
};

} // namespace chart
