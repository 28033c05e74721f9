#pragma once
// The Y axis's automatic range over the display copy: the data's extent with a margin above and
// below (a percentage of the span, halved), and hysteresis so that the range does not twitch with
// every sample: a bound moving outwards is taken at once, one moving inwards only when it moves by
// at least Threshold / 2 percent of the new range measured from the opposite data extreme.
//
// For any finite values the range is finite and not empty, even where the span or a margin lies
// beyond the largest double: a bound that the margin would carry past it stops at it.
//
// With fewer than two points the axis shows the fixed range 0 to 260, and the next automatic range
// is taken without hysteresis.
//
// MaxHistory is kept as a setting (default 20), but only the behaviour without history is built:
// the range follows the points now in the display copy alone, which is what the program asks for
// (it sets 0 at start).
//
// Used on the main thread only.
#include "chart/AxisRange.h"

#include <cstddef>
#include <optional>

namespace chart {

class YAutoScaler {
public:
  static constexpr AxisRange kFewPointsRange{0.0, 260.0};

  double SpaceAbove() const { return spaceAbove_; }
  void SetSpaceAbove(double percent) { spaceAbove_ = percent; }
  double SpaceBelow() const { return spaceBelow_; }
  void SetSpaceBelow(double percent) { spaceBelow_ = percent; }
  double Threshold() const { return threshold_; }
  void SetThreshold(double percent) { threshold_ = percent; }
  int MaxHistory() const { return maxHistory_; }
  void SetMaxHistory(int count) { maxHistory_ = count; }

  // The range to show for count points whose Y values run from minY to maxY.
  AxisRange Update(std::size_t count, double minY, double maxY);

  // The range last returned.
  AxisRange Range() const { return shown_.value_or(kFewPointsRange); }

private:
  double spaceAbove_ = 20;
  double spaceBelow_ = 20;
  double threshold_ = 10;
  int maxHistory_ = 20;
  // The last automatic range; empty while the fixed range is shown.
  std::optional<AxisRange> shown_;
};

} // namespace chart
