#pragma once
// An axis ticker for a horizontal axis that places ticks as QCustomPlot's plain ticker does
// (evenly spaced over the values taken as plain numbers) and asks a callback for every label's
// text. Where the labels are too wide for the plain ticker's step, the step is raised until
// neighbouring labels leave a gap between them at the axis's current length: the labels of the
// range's ends are measured first, then those of the ticks that step gives. QCustomPlot also asks
// for labels to measure the space they need, so the callback must give the same text for the
// same value every time. Without a callback the plain number is shown. Main thread only.
#include <QString>
#include <functional>
#include <qcustomplot.h>

namespace chart::view {

class CallbackAxisTicker : public QCPAxisTicker {
public:
  using LabelFunction = std::function<QString(double)>;

  // `axis` is the axis the ticker serves, whose length and tick-label font decide how many labels
  // fit; it holds the ticker, so it outlives every use of it.
  explicit CallbackAxisTicker(const QCPAxis* axis) : axis_(axis) {}

  void SetLabelFunction(LabelFunction label) { label_ = std::move(label); }

protected:
  double getTickStep(const QCPRange& range) override;
  QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                       int precision) override;

private:
  const QCPAxis* axis_;
  LabelFunction label_;
};

} // namespace chart::view
