#pragma once
// An axis ticker that places ticks as QCustomPlot's plain ticker does (evenly spaced over the
// values taken as plain numbers) and asks a callback for every label's text. QCustomPlot also asks
// for labels to measure the space they need, so the callback must give the same text for the same
// value every time. Without a callback the plain number is shown. Main thread only.
#include <QString>
#include <functional>
#include <qcustomplot.h>

namespace chart::view {

class CallbackAxisTicker : public QCPAxisTicker {
public:
  using LabelFunction = std::function<QString(double)>;

  void SetLabelFunction(LabelFunction label) { label_ = std::move(label); }

protected:
  QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                       int precision) override;

private:
  LabelFunction label_;
};

} // namespace chart::view
