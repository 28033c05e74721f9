#pragma once
// An axis ticker for a horizontal axis that asks a callback for every label's text and spaces the
// ticks so that the labels QCustomPlot draws can be read. QCustomPlot leaves out a label that
// would cross the widget's edge, so only the labels that lie inside the widget count.
//
// The step is the finest of QCustomPlot's readable steps (1, 2, 2.5 and 5 times a power of ten,
// no finer than the plain ticker's) at which the labels drawn leave a gap between neighbours and
// number at least two, or one where two do not fit between the range's ends. Where no readable
// step gives that many, the ticks are spread evenly from one end of the range to the other, as
// many as fit. The labels of the range's ends decide the room the axis leaves beyond its ends
// (EndLabelRoom), so that a tick at or near an end keeps its label.
//
// QCustomPlot also asks for labels to measure the space they need, so the callback must give the
// same text for the same value every time. Without a callback the plain ticker's numbers are
// shown. Main thread only.
#include <QMargins>
#include <QString>
#include <functional>
#include <qcustomplot.h>

namespace chart::view {

class CallbackAxisTicker : public QCPAxisTicker {
public:
  using LabelFunction = std::function<QString(double)>;

  // `axis` is the axis the ticker serves, whose place in the widget and tick-label font decide
  // which labels are drawn; it holds the ticker, so it outlives every use of it.
  explicit CallbackAxisTicker(const QCPAxis* axis) : axis_(axis) {}

  void SetLabelFunction(LabelFunction label) { label_ = std::move(label); }

  // The least room (left and right margins of the axis rect) that lets the labels of the range's
  // ends, centred on them, be drawn whole inside the widget; none without a callback.
  QMargins EndLabelRoom(const QCPRange& range) const;

protected:
  double getTickStep(const QCPRange& range) override;
  QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
  QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                       int precision) override;

private:
  const QCPAxis* axis_;
  LabelFunction label_;
  // The number of ticks spread evenly over the range, its ends included, that the last
  // getTickStep chose; 0 when it chose a readable step.
  int spread_ = 0;
};

} // namespace chart::view
