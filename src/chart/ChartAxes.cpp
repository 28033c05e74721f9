/*
 * Derives the automatic ranges and X extent from the display copy. A zoom range that cannot be
 * shown is replaced by the range the axis shows now.
 */
#include "chart/ChartAxes.h"

#include <cmath>

namespace chart {

namespace {
bool Showable(AxisRange r) {
  return std::isfinite(r.lower) && std::isfinite(r.upper) && r.lower < r.upper;
}
} // namespace

// One point at x = 3 gives 2.5 to 3.5. No points or a non-finite extent gives 0 to 1.
AxisRange ChartAxes::AutoXRange(std::size_t count, double minX, double maxX) {
  if (count == 0 || !std::isfinite(minX) || !std::isfinite(maxX))
    return {0.0, 1.0};
  if (count < 2 || minX == maxX)
    return {minX - 0.5, minX + 0.5};
  return {minX, maxX};
}

void ChartAxes::Recompute(const ChannelSnapshot& display) {
  const std::size_t n = display.Size();
  autoX_ = AutoXRange(n, display.MinX(), display.MaxX());
  autoY_ = yScaling_.Update(n, display.MinY(), display.MaxY());
  // An extent that is not finite gives no X limit for panning.
  if (n > 0 && std::isfinite(display.MinX()) && std::isfinite(display.MaxX()))
    dataX_ = AxisRange{display.MinX(), display.MaxX()};
  else
    dataX_.reset();
}

void ChartAxes::ZoomX(AxisRange range) {
  // X() is read before xZoom_ changes, so a rejected range pins the current view, automatic or
  // zoomed, as the zoom.
  xZoom_ = Showable(range) ? range : X();
}

void ChartAxes::ZoomY(AxisRange range) {
  yZoom_ = Showable(range) ? range : Y();
}

void ChartAxes::ZoomOff() {
  xZoom_.reset();
  yZoom_.reset();
}

} // namespace chart
