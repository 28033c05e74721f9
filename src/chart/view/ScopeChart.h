#pragma once
// The time chart (the main window's SLScope1): one channel of X-Y points drawn as lines and
// circles in storage order, titled "Laser Spot X Position by Time", X caption "Time", Y caption
// "Position (Pixels)". Axes, ticks, labels and painting come from QCustomPlot; the data, scaling
// and navigation rules live in the Qt-free chart model.
//
// Every 100 ms the chart brings its display copy up to date from Data(), unless held (a left
// press that began in the plot area is down, or the hold switch is on), recomputes the axes and
// repaints once. Mouse: a press takes the keyboard focus, then emits mouseDown, then acts in the
// current navigate mode (pan or zoom rectangle); wheel zooms; "+" and "-" zoom while focused.
// A double click emits doubleClicked (the owner decides what it does).
//
// Main thread only. The chart owns its channel data and its QCustomPlot.
#include "chart/ChannelData.h"
#include "chart/ChartAxes.h"
#include "chart/NavigateMode.h"
#include "chart/Navigator.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QCustomPlot;
class QCPItemRect;
class QCPTextElement;

namespace chart::view {
class CallbackAxisTicker;
class ChannelPlottable;
} // namespace chart::view

class ScopeChart : public QWidget {
  Q_OBJECT
public:
  static constexpr int RefreshInterval = 100;

  explicit ScopeChart(QWidget* parent = nullptr);
  ~ScopeChart() override;

  // Channel 0's data: points are added and cleared here; the screen and readers of the display
  // copy (GetDrawSize, GetDrawXYData) follow on the next refresh.
  chart::ChannelData& Data() { return data_; }

  // Both axes follow the data again.
  void ZoomOff();
  void SetNavigateMode(chart::NavigateMode mode);
  chart::NavigateMode NavigateMode() const { return navigator_.Mode(); }

  // Start settings; the others keep their defaults (margin above 20 %, hysteresis 10 %).
  void SetHoldOnZoom(bool on);
  void SetYAutoScalingMaxHistory(int count);
  void SetYAutoScalingSpaceBelow(double percent);

  // The text of the X tick label for a value; it must give the same text for the same value. The
  // X ticks are spaced so that the texts drawn never run into each other.
  void SetOnXAxisCustomLabel(std::function<QString(double)> label);

  // Draws the chart afresh at its current size and writes it as a baseline JPEG, quality 90, to
  // exactly fileName. Throws platform::AppError (see JpegFile) when the file cannot be created or
  // written.
  void SaveToJpeg(const QString& fileName);
  // Draws the chart afresh, as for printing, into a 32-bit picture of its current size: what
  // SaveToJpeg compresses. The focus frame is drawn while the chart has the keyboard focus.
  QImage RenderPicture();

  // One tick of the refresh cycle (the refresh timer calls it).
  void RefreshTick();

  // For tests and the owner: what is shown now.
  bool IsHeld() const { return navigator_.Held(); }
  chart::AxisRange XRange() const { return axes_.X(); }
  chart::AxisRange YRange() const { return axes_.Y(); }
  bool XZoomed() const { return axes_.XZoomed(); }
  bool YZoomed() const { return axes_.YZoomed(); }
  QRect PlotArea() const;
  QRect TitleArea() const;
  QStringList XTickLabels() const;

signals:
  // Every press of any button, before the chart acts on it; a handler may set the navigate mode
  // for this press.
  void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void doubleClicked();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void Press(QMouseEvent* event);
  chart::ChartArea AreaAt(QPointF p) const;
  chart::PixelRect PlotPixels() const;
  // Shows the model's ranges and repaints; catches up with the data when the hold switch went off.
  void Navigated();
  void ApplyRanges();
  void UpdateZoomRect();
  // Puts the X value `time` back under the pixel column x where laying the plot out for the
  // ranges just set moved it (the Y axis's new labels may widen or narrow the plot).
  void KeepUnder(double time, double x);

  chart::ChannelData data_;
  chart::ChartAxes axes_;
  chart::Navigator navigator_{axes_};
  bool holdSwitch_ = false;

  QCustomPlot* plot_;
  QCPTextElement* title_;
  chart::view::ChannelPlottable* channel_;
  chart::view::CallbackAxisTicker* xTicker_; // owned by plot_'s X axis
  QCPItemRect* zoomRect_;
  QCPItemRect* focusFrame_;
  QTimer refreshTimer_;
};
