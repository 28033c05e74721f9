/*
 * Draws the snapshot's points as one polyline in storage order with a small circle at each, after
 * the decimator thins them to the visible key range and the plot's pixel width. The key and value
 * ranges are the snapshot's extents, and the plottable never answers a selection test. SetPoints
 * replaces the snapshot, and each draw reads it.
 */
#include "chart/view/ChannelPlottable.h"

namespace chart::view {

ChannelPlottable::ChannelPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis), scatter_(QCPScatterStyle::ssCircle, 3) {
  setSelectable(QCP::stNone);
}

double ChannelPlottable::selectTest(const QPointF&, bool, QVariant*) const {
  // -1 tells QCustomPlot that no point lies on this plottable, so clicks never pick it.
  return -1;
}

QCPRange ChannelPlottable::getKeyRange(bool& foundRange, QCP::SignDomain) const {
  // An empty snapshot reports no range, so rescaling the axes leaves this plottable out.
  foundRange = !points_.Empty();
  return foundRange ? QCPRange(points_.MinX(), points_.MaxX()) : QCPRange();
}

QCPRange ChannelPlottable::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const {
  foundRange = !points_.Empty();
  return foundRange ? QCPRange(points_.MinY(), points_.MaxY()) : QCPRange();
}

void ChannelPlottable::draw(QCPPainter* painter) {
  QCPAxis* keyAxis = mKeyAxis.data();
  QCPAxis* valueAxis = mValueAxis.data();
  if (!keyAxis || !valueAxis || points_.Empty())
    return;
  const QCPRange keys = keyAxis->range();
  decimator_.Run(points_, {keys.lower, keys.upper}, keyAxis->axisRect()->width());

  const std::vector<double>& xs = decimator_.X();
  const std::vector<double>& ys = decimator_.Y();
  // A member buffer, so repeated replots reuse its storage instead of allocating a new one.
  pixels_.resize(static_cast<qsizetype>(xs.size()));
  for (std::size_t i = 0; i < xs.size(); ++i)
    pixels_[i] = QPointF(keyAxis->coordToPixel(xs[i]), valueAxis->coordToPixel(ys[i]));

  painter->setBrush(Qt::NoBrush);
  painter->setPen(mPen);
  applyDefaultAntialiasingHint(painter);
  painter->drawPolyline(pixels_.constData(), static_cast<int>(pixels_.size()));

  // The circles take the scatter antialiasing setting, which is separate from the line's.
  applyScattersAntialiasingHint(painter);
  scatter_.applyTo(painter, mPen);
  for (const QPointF& p : std::as_const(pixels_))
    scatter_.drawShape(painter, p);
}

void ChannelPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
  painter->setPen(mPen);
  painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

} // namespace chart::view
