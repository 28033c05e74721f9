#include "chart/YAutoScaler.h"

#include <algorithm>
#include <cmath>

namespace chart {

AxisRange YAutoScaler::Update(std::size_t count, double minY, double maxY) {
  if (count < 2 || !std::isfinite(minY) || !std::isfinite(maxY)) {
    shown_.reset();
    return kFewPointsRange;
  }
  const double span = maxY - minY;
  AxisRange wanted{minY - span * spaceBelow_ / 2 / 100, maxY + span * spaceAbove_ / 2 / 100};
  if (span == 0) {
    // All values equal: one unit (one pixel column) either side, or a relative amount where one
    // unit would vanish in the value's rounding, so the axis keeps a non-empty range around it.
    const double half = std::max(1.0, std::abs(minY) * 1e-9);
    wanted = {minY - half, maxY + half};
  }
  if (!shown_) {
    shown_ = wanted;
    return wanted;
  }
  const double factor = threshold_ / 2 / 100;
  AxisRange next = *shown_;
  if (wanted.upper > next.upper || next.upper - wanted.upper >= factor * (wanted.upper - minY))
    next.upper = wanted.upper;
  if (wanted.lower < next.lower || wanted.lower - next.lower >= factor * (maxY - wanted.lower))
    next.lower = wanted.lower;
  shown_ = next;
  return next;
}

} // namespace chart
