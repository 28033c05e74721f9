#include "chart/YAutoScaler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

namespace {

// The difference of two finite doubles may lie beyond the largest double (1.7E308 minus
// -1.7E308), and a margin taken from such a span would turn the bounds into infinities and NaN.
// long double has the exponent range to hold any such difference and its margins, so the span,
// the margins and the hysteresis are worked out in it, and only the bounds come back to double,
// kept within the finite doubles.
using Wide = long double;
static_assert(std::numeric_limits<Wide>::max_exponent > std::numeric_limits<double>::max_exponent,
              "long double must hold the difference of any two finite doubles");

constexpr Wide kLargest = std::numeric_limits<double>::max();

double ToBound(Wide value) {
  return static_cast<double>(std::clamp(value, -kLargest, kLargest));
}

} // namespace

AxisRange YAutoScaler::Update(std::size_t count, double minY, double maxY) {
  if (count < 2 || !std::isfinite(minY) || !std::isfinite(maxY)) {
    shown_.reset();
    return kFewPointsRange;
  }
  const Wide low = minY;
  const Wide high = maxY;
  const Wide span = high - low;
  AxisRange wanted{ToBound(low - span * spaceBelow_ / 2 / 100),
                   ToBound(high + span * spaceAbove_ / 2 / 100)};
  if (span == 0) {
    // All values equal: one unit (one pixel column) either side, or a relative amount where one
    // unit would vanish in the value's rounding, so the axis keeps a non-empty range around it.
    const Wide half = std::max(Wide{1}, std::abs(low) * Wide{1e-9});
    wanted = {ToBound(low - half), ToBound(high + half)};
  }
  if (!shown_) {
    shown_ = wanted;
    return wanted;
  }
  const Wide factor = threshold_ / 2 / 100;
  AxisRange next = *shown_;
  if (wanted.upper > next.upper
      || Wide{next.upper} - wanted.upper >= factor * (Wide{wanted.upper} - low))
    next.upper = wanted.upper;
  if (wanted.lower < next.lower
      || Wide{wanted.lower} - next.lower >= factor * (high - wanted.lower))
    next.lower = wanted.lower;
  shown_ = next;
  return next;
}

} // namespace chart
