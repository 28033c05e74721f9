#pragma once
// The chart's mouse and keyboard navigation, in pixels and data units, acting on ChartAxes:
// - a left-button press in the plot area holds the refresh of the display copy until its release
//   and starts a pan (nmPan) or a zoom rectangle (nmZoom);
// - a pan moves every zoomed axis by the mouse's displacement since the press, so the data
//   follows the mouse; X stays within the data's X extent (lower end first, then upper), Y is
//   not limited; a drag that begins on an axis pans that axis alone, in either mode;
// - a zoom rectangle zooms both axes at the release when the mouse moved at least 5 pixels
//   horizontally or vertically;
// - a wheel notch away from the user multiplies the span by 0.9, towards the user by 1.1, over
//   the plot area on both axes, over an axis on that axis alone; the data value under the mouse
//   stays where it is;
// - ZoomIn ("+") halves and ZoomOut ("-") doubles both spans about the view's centre.
// Every zoom, on an axis that was not zoomed too, leaves the axis zoomed until ZoomOff.
//
// Pixel y grows downwards, as on screen. Used on the main thread only.
#include "chart/ChartAxes.h"
#include "chart/NavigateMode.h"

namespace chart {

// Where in the chart the mouse is.
enum class ChartArea { None, Plot, Title, XAxis, YAxis };

// The plot area in pixels.
struct PixelRect {
  double left = 0, top = 0, width = 0, height = 0;

  bool Contains(double x, double y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
};

class Navigator {
public:
  static constexpr double kZoomRectMinPixels = 5;
  static constexpr double kWheelZoomIn = 0.9;
  static constexpr double kWheelZoomOut = 1.1;

  explicit Navigator(ChartAxes& axes) : axes_(axes) {}

  NavigateMode Mode() const { return mode_; }
  void SetMode(NavigateMode mode) { mode_ = mode; }

  // With HoldOnZoom on, every zoom turns the hold switch on and ZoomOff turns it off again.
  bool HoldOnZoom() const { return holdOnZoom_; }
  void SetHoldOnZoom(bool on) { holdOnZoom_ = on; }
  bool HoldSwitch() const { return holdSwitch_; }

  // Whether a left-button press that began in the plot area is still down.
  bool PressHeld() const { return drag_ == Drag::PanPlot || drag_ == Drag::ZoomRect; }
  // Whether the display copy must not be refreshed now.
  bool Held() const { return holdSwitch_ || PressHeld(); }

  // The left button went down at (x, y) in area; plot is the plot area at that moment.
  void LeftPress(ChartArea area, double x, double y, const PixelRect& plot);
  // The mouse moved; returns whether an axis range or the zoom rectangle changed.
  bool MouseMove(double x, double y);
  // The left button came up at (x, y).
  void LeftRelease(double x, double y);
  // The press ended without a release reaching the chart (another window took the input): the
  // drag ends where it stands and nothing more is zoomed, so the refresh is not held for good.
  void CancelPress() { drag_ = Drag::None; }

  // The zoom rectangle being dragged, in pixels, if any: the press point and the mouse.
  bool ZoomRectVisible() const { return drag_ == Drag::ZoomRect; }
  double PressX() const { return pressX_; }
  double PressY() const { return pressY_; }
  double MouseX() const { return mouseX_; }
  double MouseY() const { return mouseY_; }

  // notches > 0: away from the user. Returns whether an axis was zoomed.
  bool Wheel(ChartArea area, double notches, double x, double y, const PixelRect& plot);

  void ZoomIn();
  void ZoomOut();
  void ZoomOff();

private:
  enum class Drag { None, PanPlot, ZoomRect, PanXAxis, PanYAxis };

  void Pan(bool panX, bool panY, double x, double y);
  void ZoomedX(AxisRange range);
  void ZoomedY(AxisRange range);
  void ScaleAboutCentre(double factor);

  ChartAxes& axes_;
  NavigateMode mode_ = NavigateMode::nmZoom;
  bool holdOnZoom_ = true;
  bool holdSwitch_ = false;

  Drag drag_ = Drag::None;
  PixelRect pressPlot_;
  double pressX_ = 0, pressY_ = 0, mouseX_ = 0, mouseY_ = 0;
  AxisRange pressXRange_, pressYRange_;
  bool pressXZoomed_ = false, pressYZoomed_ = false;
};

} // namespace chart
