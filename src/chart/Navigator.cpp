/*
 * Turns mouse presses, drags, releases, wheel turns and zoom keys into ChartAxes zooms. LeftPress
 * records the plot rectangle, the press point and both axes' ranges and zoom states. MouseMove
 * pans from that record, and LeftRelease maps the rectangle's pixels through the ranges shown at
 * release. Every zoom passes through ZoomedX or ZoomedY, which set the hold switch while
 * HoldOnZoom is on.
 */
#include "chart/Navigator.h"

#include <cmath>

namespace chart {

namespace {

// The data value at a pixel position in the plot area; pixel y runs downwards from the upper end.
double XAt(const AxisRange& range, const PixelRect& plot, double px) {
  // Plot left 100, width 200 and range 0 to 10 give 2.5 at px 150.
  return range.lower + (px - plot.left) / plot.width * range.Span();
}
double YAt(const AxisRange& range, const PixelRect& plot, double py) {
  // Plot top 50, height 100 and range 0 to 10 give 7.5 at py 75.
  return range.upper - (py - plot.top) / plot.height * range.Span();
}

AxisRange ScaleAbout(const AxisRange& range, double anchor, double factor) {
  // Both distances from the anchor are multiplied by factor, so the anchor stays put: range 0 to
  // 10, anchor 2 and factor 0.5 give 1 to 6.
  return {anchor - (anchor - range.lower) * factor, anchor + (range.upper - anchor) * factor};
}

} // namespace

void Navigator::LeftPress(ChartArea area, double x, double y, const PixelRect& plot) {
  pressPlot_ = plot;
  pressX_ = mouseX_ = x;
  pressY_ = mouseY_ = y;
  pressXRange_ = axes_.X();
  pressYRange_ = axes_.Y();
  // These zoom states, not the current ones, decide which axes a later pan may move.
  pressXZoomed_ = axes_.XZoomed();
  pressYZoomed_ = axes_.YZoomed();
  switch (area) {
  case ChartArea::Plot:
    drag_ = mode_ == NavigateMode::nmPan ? Drag::PanPlot : Drag::ZoomRect;
    break;
  case ChartArea::XAxis:
    drag_ = Drag::PanXAxis;
    break;
  case ChartArea::YAxis:
    drag_ = Drag::PanYAxis;
    break;
  // A press on the title or outside the chart starts no drag.
  default:
    drag_ = Drag::None;
    break;
  }
}

bool Navigator::MouseMove(double x, double y) {
  if (drag_ == Drag::None)
    return false;
  mouseX_ = x;
  mouseY_ = y;
  const AxisRange oldX = axes_.X();
  const AxisRange oldY = axes_.Y();
  switch (drag_) {
  case Drag::PanPlot:
    Pan(true, true, x, y);
    break;
  case Drag::PanXAxis:
    Pan(true, false, x, y);
    break;
  case Drag::PanYAxis:
    Pan(false, true, x, y);
    break;
  case Drag::ZoomRect:
    // The axes do not change until release, but the drawn rectangle must follow the mouse.
    return true;
  case Drag::None:
    break;
  }
  // Compares whole ranges, so a pan stopped by the data's limits reports no change.
  return !(axes_.X() == oldX) || !(axes_.Y() == oldY);
}

void Navigator::Pan(bool panX, bool panY, double x, double y) {
  // Only an axis zoomed when the press began moves; its range at the press, shifted by the whole
  // displacement since then, so rounding does not build up over many moves.
  if (panX && pressXZoomed_ && axes_.XZoomed() && pressPlot_.width > 0) {
    // A move of 40 pixels right on a 400-pixel plot showing a span of 10 gives a shift of 1, and
    // the range moves 1 lower.
    const double shift = (x - pressX_) * pressXRange_.Span() / pressPlot_.width;
    AxisRange r{pressXRange_.lower - shift, pressXRange_.upper - shift};
    if (const auto data = axes_.DataX()) {
      // The lower end is clamped first and the upper end last, so when the data's extent is
      // shorter than the span, the upper end decides.
      if (r.lower < data->lower)
        r = {data->lower, data->lower + pressXRange_.Span()};
      if (r.upper > data->upper)
        r = {data->upper - pressXRange_.Span(), data->upper};
    }
    axes_.ZoomX(r);
  }
  if (panY && pressYZoomed_ && axes_.YZoomed() && pressPlot_.height > 0) {
    const double shift = (y - pressY_) * pressYRange_.Span() / pressPlot_.height;
    // Shift is added here because pixel y grows downwards: dragging down raises the range and the
    // data follow the mouse.
    axes_.ZoomY({pressYRange_.lower + shift, pressYRange_.upper + shift});
  }
}

void Navigator::LeftRelease(double x, double y) {
  // drag_ is cleared before any return, so every release ends the hold that a press in the plot
  // area began.
  const Drag drag = drag_;
  drag_ = Drag::None;
  if (drag != Drag::ZoomRect)
    return;
  const double dx = std::abs(x - pressX_);
  const double dy = std::abs(y - pressY_);
  // Movement under 5 pixels on both sides counts as a click and zooms nothing.
  if (dx < kZoomRectMinPixels && dy < kZoomRectMinPixels)
    return;
  // A side of no width keeps its axis's range: zooming it to an empty range would hide the data.
  const AxisRange x0 = axes_.X();
  const AxisRange y0 = axes_.Y();
  const AxisRange xr = dx > 0 ? AxisRange{XAt(x0, pressPlot_, std::min(x, pressX_)),
                                          XAt(x0, pressPlot_, std::max(x, pressX_))}
                              : x0;
  // The larger pixel y is the lower data value, so the Y ends are taken from max and min.
  const AxisRange yr = dy > 0 ? AxisRange{YAt(y0, pressPlot_, std::max(y, pressY_)),
                                          YAt(y0, pressPlot_, std::min(y, pressY_))}
                              : y0;
  ZoomedX(xr);
  ZoomedY(yr);
}

bool Navigator::Wheel(ChartArea area, double notches, double x, double y, const PixelRect& plot) {
  if (notches == 0 || plot.width <= 0 || plot.height <= 0)
    return false;
  const bool onX = area == ChartArea::Plot || area == ChartArea::XAxis;
  const bool onY = area == ChartArea::Plot || area == ChartArea::YAxis;
  if (!onX && !onY)
    return false;
  // Two notches away give 0.9² = 0.81 of the span, and one notch towards the user gives 1.1.
  const double factor =
      notches > 0 ? std::pow(kWheelZoomIn, notches) : std::pow(kWheelZoomOut, -notches);
  if (onX) {
    const AxisRange r = axes_.X();
    // The anchor is the data value under the mouse, so it stays under the mouse.
    ZoomedX(ScaleAbout(r, XAt(r, plot, x), factor));
  }
  if (onY) {
    const AxisRange r = axes_.Y();
    ZoomedY(ScaleAbout(r, YAt(r, plot, y), factor));
  }
  return true;
}

void Navigator::ScaleAboutCentre(double factor) {
  const AxisRange x = axes_.X();
  const AxisRange y = axes_.Y();
  ZoomedX(ScaleAbout(x, x.Centre(), factor));
  ZoomedY(ScaleAbout(y, y.Centre(), factor));
}

void Navigator::ZoomIn() {
  ScaleAboutCentre(0.5);
}

void Navigator::ZoomOut() {
  ScaleAboutCentre(2.0);
}

void Navigator::ZoomOff() {
  axes_.ZoomOff();
  // The hold switch is cleared even when HoldOnZoom is off.
  holdSwitch_ = false;
}

void Navigator::ZoomedX(AxisRange range) {
  axes_.ZoomX(range);
  // A rejected range still counts, since ZoomX then pins the current view as a zoom.
  if (holdOnZoom_)
    holdSwitch_ = true;
}

void Navigator::ZoomedY(AxisRange range) {
  axes_.ZoomY(range);
  if (holdOnZoom_)
    holdSwitch_ = true;
}

} // namespace chart
