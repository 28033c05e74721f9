#pragma once
// Draws the chart's channel: straight lines joining the points in storage order, and a circle of
// size 3 at each point. QCPGraph would sort the points by X and QCPCurve would copy them all, so
// this plottable reads the display copy's snapshot directly, through a pixel-column decimation.
//
// Owned by the QCustomPlot it is created on. Main thread only.
#include "chart/ChannelSnapshot.h"
#include "chart/ColumnDecimator.h"

#include <qcustomplot.h>

namespace chart::view {

class ChannelPlottable : public QCPAbstractPlottable {
  Q_OBJECT
public:
  ChannelPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis);

  // The points to draw from the next replot on.
  void SetPoints(const ChannelSnapshot& points) { points_ = points; }

  double selectTest(const QPointF& pos, bool onlySelectable,
                    QVariant* details = nullptr) const override;
  QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
  QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                         const QCPRange& inKeyRange = QCPRange()) const override;

protected:
  void draw(QCPPainter* painter) override;
  void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
  ChannelSnapshot points_;
  ColumnDecimator decimator_;
  QVector<QPointF> pixels_;
  QCPScatterStyle scatter_;
};

} // namespace chart::view
