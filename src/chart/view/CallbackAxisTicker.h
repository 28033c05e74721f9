#pragma once
// An axis ticker for a horizontal axis that asks a callback for every label's text and chooses
// a step at which the labels QCustomPlot draws can be read. QCustomPlot leaves out a label that
// would cross the widget's edge, so only the labels that lie inside the widget count.
//
// The ticks stand on whole multiples of one of QCustomPlot's readable steps (1, 2, 2.5 and 5 times
// a power of ten, no finer than the plain ticker's), so the grid moves with the data as it is
// panned. The step is the one at which the most labels are drawn with a gap between neighbours,
// the finest of those; a label goes on every tick, or on every second or fifth tick where that
// draws more. The step depends on where the axis lies in the widget, never the other way round:
// the plot keeps QCustomPlot's own margins whatever the range shown.
//
// QCustomPlot also asks for labels to measure the space they need, so the callback must give the
// same text for the same value every time. Without a callback the plain ticker's numbers are
// shown. Main thread only.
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

  // The ticks that carry a label: every `every`th multiple of `step`, from the `first`th on.
  struct LabelledTicks {
    double step = 1;
    int every = 1;
    int first = 0;
    bool Carries(double tick) const;
  };

protected:
  double getTickStep(const QCPRange& range) override;
  QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                       int precision) override;

private:
  const QCPAxis* axis_;
  LabelFunction label_;
  LabelledTicks labelled_; // as the last getTickStep chose them
};

} // namespace chart::view
