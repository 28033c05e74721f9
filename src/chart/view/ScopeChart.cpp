#include "chart/view/ScopeChart.h"

#include "chart/view/CallbackAxisTicker.h"
#include "chart/view/ChannelPlottable.h"
#include "chart/view/JpegFile.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <qcustomplot.h>

namespace {

const QColor kPlotBackground(Qt::black);
const QColor kGrid(80, 80, 80);
const QColor kChannel(255, 220, 0);
const QColor kSelection(Qt::white);
constexpr double kWheelNotch = 120; // angle delta of one notch, in eighths of a degree

QCPItemRect* OverlayRect(QCustomPlot* plot, const QPen& pen) {
  auto* rect = new QCPItemRect(plot);
  rect->setLayer(QStringLiteral("overlay"));
  rect->setClipToAxisRect(false);
  rect->topLeft->setType(QCPItemPosition::ptAbsolute);
  rect->bottomRight->setType(QCPItemPosition::ptAbsolute);
  rect->setPen(pen);
  rect->setBrush(Qt::NoBrush);
  rect->setSelectable(false);
  rect->setVisible(false);
  return rect;
}

// A plot that lays itself out again when laying out changed where the X axis lies. QCustomPlot
// chooses the ticks first, for the place the axis had before; the X ticker fits its labels to
// that place, so after the chart narrowed they would run into each other or over the widget's
// edge. The margins are QCustomPlot's own, set by the size and the Y axis's labels: the X range
// shown never moves the plot, so panning and zooming keep the time under the mouse where it is.
class ScopePlot : public QCustomPlot {
public:
  explicit ScopePlot(QWidget* parent)
      : QCustomPlot(parent),
        xTicker_(QSharedPointer<chart::view::CallbackAxisTicker>::create(xAxis)) {
    xAxis->setTicker(xTicker_);
  }

  chart::view::CallbackAxisTicker& XTicker() { return *xTicker_; }
  // Lays the plot out for its ranges now, not at the next replot.
  void LayOut() { updateLayout(); }

protected:
  void updateLayout() override {
    const QRect before = xAxis->axisRect()->rect();
    QCustomPlot::updateLayout();
    const QRect after = xAxis->axisRect()->rect();
    if (after.left() != before.left() || after.width() != before.width())
      QCustomPlot::updateLayout();
  }

private:
  QSharedPointer<chart::view::CallbackAxisTicker> xTicker_;
};

} // namespace

ScopeChart::ScopeChart(QWidget* parent) : QWidget(parent) {
  auto* plot = new ScopePlot(this);
  plot_ = plot;
  xTicker_ = &plot->XTicker();
  setFocusPolicy(Qt::StrongFocus);
  // The chart itself takes the mouse, so that it sees every press before anything acts on it.
  plot_->setAttribute(Qt::WA_TransparentForMouseEvents);
  plot_->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(plot_);

  QFont titleFont = font();
  titleFont.setPointSize(12);
  titleFont.setBold(true);
  title_ = new QCPTextElement(plot_, QStringLiteral("Laser Spot X Position by Time"), titleFont);
  plot_->plotLayout()->insertRow(0);
  plot_->plotLayout()->addElement(0, 0, title_);

  plot_->xAxis->setLabel(QStringLiteral("Time"));
  plot_->yAxis->setLabel(QStringLiteral("Position (Pixels)"));
  xTicker_->setTickCount(4);
  plot_->legend->setVisible(false);
  plot_->axisRect()->setBackground(kPlotBackground);
  plot_->xAxis->grid()->setPen(QPen(kGrid, 0, Qt::DotLine));
  plot_->yAxis->grid()->setPen(QPen(kGrid, 0, Qt::DotLine));

  channel_ = new chart::view::ChannelPlottable(plot_->xAxis, plot_->yAxis);
  channel_->setPen(QPen(kChannel, 1));

  zoomRect_ = OverlayRect(plot_, QPen(kSelection, 1, Qt::DotLine));
  focusFrame_ = OverlayRect(plot_, QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));

  ApplyRanges();
  refreshTimer_.setInterval(RefreshInterval);
  connect(&refreshTimer_, &QTimer::timeout, this, &ScopeChart::RefreshTick);
  refreshTimer_.start();
}

ScopeChart::~ScopeChart() = default;

void ScopeChart::RefreshTick() {
  if (!data_.Refresh(navigator_.Held()))
    return;
  const chart::ChannelSnapshot display = data_.Display();
  channel_->SetPoints(display);
  axes_.Recompute(display);
  ApplyRanges();
  plot_->replot(QCustomPlot::rpQueuedReplot);
}

void ScopeChart::ApplyRanges() {
  const chart::AxisRange x = axes_.X();
  const chart::AxisRange y = axes_.Y();
  plot_->xAxis->setRange(x.lower, x.upper);
  plot_->yAxis->setRange(y.lower, y.upper);
}

void ScopeChart::Navigated() {
  ApplyRanges();
  plot_->replot(QCustomPlot::rpQueuedReplot);
  const bool holdSwitch = navigator_.HoldSwitch();
  if (holdSwitch_ != holdSwitch) {
    holdSwitch_ = holdSwitch;
    // A change of the hold switch brings the display copy up to date at once.
    RefreshTick();
  }
}

void ScopeChart::ZoomOff() {
  navigator_.ZoomOff();
  Navigated();
}

void ScopeChart::SetNavigateMode(chart::NavigateMode mode) {
  navigator_.SetMode(mode);
  plot_->replot(QCustomPlot::rpQueuedReplot);
}

void ScopeChart::SetHoldOnZoom(bool on) {
  navigator_.SetHoldOnZoom(on);
}

void ScopeChart::SetYAutoScalingMaxHistory(int count) {
  axes_.YScaling().SetMaxHistory(count);
}

void ScopeChart::SetYAutoScalingSpaceBelow(double percent) {
  axes_.YScaling().SetSpaceBelow(percent);
}

void ScopeChart::SetOnXAxisCustomLabel(std::function<QString(double)> label) {
  xTicker_->SetLabelFunction(std::move(label));
  plot_->replot(QCustomPlot::rpQueuedReplot);
}

QRect ScopeChart::PlotArea() const {
  return plot_->axisRect()->rect();
}

QRect ScopeChart::TitleArea() const {
  return title_->outerRect();
}

QStringList ScopeChart::XTickLabels() const {
  return plot_->xAxis->tickVectorLabels().toList();
}

chart::PixelRect ScopeChart::PlotPixels() const {
  const QRect r = PlotArea();
  // QCustomPlot puts the upper end of the Y range one pixel above the rectangle's top row.
  return {double(r.left()), double(r.bottom() - r.height()), double(r.width()), double(r.height())};
}

chart::ChartArea ScopeChart::AreaAt(QPointF p) const {
  const QRect plot = PlotArea();
  const int x = qRound(p.x());
  const int y = qRound(p.y());
  if (plot.contains(x, y))
    return chart::ChartArea::Plot;
  if (TitleArea().contains(x, y))
    return chart::ChartArea::Title;
  if (x < plot.left() && y >= plot.top() && y <= plot.bottom())
    return chart::ChartArea::YAxis;
  if (y > plot.bottom() && x >= plot.left() && x <= plot.right())
    return chart::ChartArea::XAxis;
  return chart::ChartArea::None;
}

void ScopeChart::Press(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const QPointF p = event->position();
  emit mouseDown(event->button(), event->modifiers(), qRound(p.x()), qRound(p.y()));
  if (event->button() != Qt::LeftButton)
    return;
  navigator_.LeftPress(AreaAt(p), p.x(), p.y(), PlotPixels());
  UpdateZoomRect();
}

void ScopeChart::mousePressEvent(QMouseEvent* event) {
  Press(event);
}

void ScopeChart::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is a press like any other.
  Press(event);
  emit doubleClicked();
}

void ScopeChart::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  if (!navigator_.MouseMove(p.x(), p.y()))
    return;
  if (navigator_.ZoomRectVisible())
    UpdateZoomRect();
  else
    Navigated();
}

void ScopeChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  const QPointF p = event->position();
  const bool wasZoomRect = navigator_.ZoomRectVisible();
  navigator_.LeftRelease(p.x(), p.y());
  if (wasZoomRect) {
    UpdateZoomRect();
    Navigated();
  }
}

void ScopeChart::wheelEvent(QWheelEvent* event) {
  const QPointF p = event->position();
  const double notches = event->angleDelta().y() / kWheelNotch;
  const chart::ChartArea area = AreaAt(p);
  const double under = plot_->xAxis->pixelToCoord(p.x());
  if (navigator_.Wheel(area, notches, p.x(), p.y(), PlotPixels())) {
    Navigated();
    // Over the plot the Y axis zooms too.
    if (area == chart::ChartArea::Plot)
      KeepUnder(under, p.x());
  }
  event->accept();
}

void ScopeChart::KeepUnder(double time, double x) {
  const QRect before = PlotArea();
  static_cast<ScopePlot*>(plot_)->LayOut();
  const QRect after = PlotArea();
  if (after.left() == before.left() && after.width() == before.width())
    return;
  const double slip = plot_->xAxis->pixelToCoord(x) - time;
  const chart::AxisRange x0 = axes_.X();
  axes_.ZoomX({x0.lower - slip, x0.upper - slip});
  ApplyRanges();
}

void ScopeChart::keyPressEvent(QKeyEvent* event) {
  if (event->text() == QStringLiteral("+"))
    navigator_.ZoomIn();
  else if (event->text() == QStringLiteral("-"))
    navigator_.ZoomOut();
  else
    return QWidget::keyPressEvent(event);
  Navigated();
}

void ScopeChart::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  focusFrame_->setVisible(true);
  plot_->layer(QStringLiteral("overlay"))->replot();
}

void ScopeChart::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // A box or window that opens during a drag takes the button's release with it; without this the
  // display copy would stay held, and saves would miss new samples, until the next click.
  if (navigator_.PressHeld() || navigator_.ZoomRectVisible()) {
    navigator_.CancelPress();
    UpdateZoomRect();
  }
  focusFrame_->setVisible(false);
  plot_->layer(QStringLiteral("overlay"))->replot();
}

void ScopeChart::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  focusFrame_->topLeft->setCoords(0, 0);
  focusFrame_->bottomRight->setCoords(width() - 1, height() - 1);
}

void ScopeChart::UpdateZoomRect() {
  const bool visible = navigator_.ZoomRectVisible();
  zoomRect_->setVisible(visible);
  if (visible) {
    zoomRect_->topLeft->setCoords(navigator_.PressX(), navigator_.PressY());
    zoomRect_->bottomRight->setCoords(navigator_.MouseX(), navigator_.MouseY());
  }
  // Only the overlay layer is drawn again: dragging the rectangle costs no repaint of the data.
  plot_->layer(QStringLiteral("overlay"))->replot();
}

QImage ScopeChart::RenderPicture() {
  const int w = width();
  const int h = height();
  focusFrame_->setVisible(hasFocus());
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QCPPainter painter(&picture);
    plot_->toPainter(&painter, w, h);
  }
  return picture;
}

void ScopeChart::SaveToJpeg(const QString& fileName) {
  // The file is created (or emptied) before the picture is made.
  chart::view::JpegFile file(fileName);
  file.Write(RenderPicture());
}
