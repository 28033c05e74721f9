#include "chart/view/CallbackAxisTicker.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace chart::view {

namespace {

// The smallest step of at least `step` among those the plain ticker picks for readability: 1,
// 2, 2.5 and 5 times a power of ten.
double ReadableStepAtLeast(double step) {
  const double magnitude = std::pow(10.0, std::floor(std::log10(step)));
  for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
    if (mantissa * magnitude >= step)
      return mantissa * magnitude;
  }
  return 10.0 * magnitude;
}

} // namespace

double CallbackAxisTicker::getTickStep(const QCPRange& range) {
  double step = QCPAxisTicker::getTickStep(range);
  const int length = axis_->axisRect()->width();
  if (!label_ || length <= 0 || !(range.size() > 0))
    return step;
  const double pixelsPerUnit = length / range.size();
  const QFontMetrics metrics(axis_->tickLabelFont());
  // Two average characters keep neighbouring labels apart as words are.
  const int gap = 2 * metrics.averageCharWidth();
  // The part of the range one label takes, with the gap after it.
  auto span = [&](double value) {
    return (metrics.horizontalAdvance(label_(value)) + gap) / pixelsPerUnit;
  };

  // The labels between the ends may be wider than theirs (a time of day where the ends fall on
  // midnight, a longer day or month name): the step grows until the labels it gives fit too.
  // Each round that does not end makes the step larger, and the labels are finitely wide.
  double needed = std::max(span(range.lower), span(range.upper));
  for (;;) {
    step = std::max(step, ReadableStepAtLeast(needed));
    for (const double tick : createTickVector(step, range)) {
      if (range.contains(tick))
        needed = std::max(needed, span(tick));
    }
    if (needed <= step)
      return step;
  }
}

QString CallbackAxisTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                                         int precision) {
  if (label_)
    return label_(tick);
  return QCPAxisTicker::getTickLabel(tick, locale, formatChar, precision);
}

} // namespace chart::view
