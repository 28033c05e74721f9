#pragma once
// A range shown on one chart axis, in data units: lower below upper.
namespace chart {

struct AxisRange {
  double lower = 0.0;
  double upper = 0.0;

  double Span() const { return upper - lower; }
  double Centre() const { return (lower + upper) / 2; }
  bool operator==(const AxisRange&) const = default;
};

} // namespace chart
