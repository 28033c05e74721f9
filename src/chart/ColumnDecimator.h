#pragma once
// Thins a snapshot's points for drawing: of each run of consecutive points that fall into the same
// pixel column it keeps the first, the lowest, the highest and the last, in storage order. Lines
// drawn through the result join points in the order they were added and reach every extreme of
// every column, so the picture matches the full data while a million points cost one pass.
//
// Points left of the view share one column, as do points right of it: lines into and out of the
// view keep their direction. The output buffers are reused from call to call.
// Used on the thread that paints; the snapshot may be shared.
#include "chart/AxisRange.h"
#include "chart/ChannelSnapshot.h"

#include <vector>

namespace chart {

class ColumnDecimator {
public:
  // xRange is shown over columns pixel columns.
  void Run(const ChannelSnapshot& points, AxisRange xRange, int columns);

  const std::vector<double>& X() const { return x_; }
  const std::vector<double>& Y() const { return y_; }

private:
  std::vector<double> x_;
  std::vector<double> y_;
};

} // namespace chart
