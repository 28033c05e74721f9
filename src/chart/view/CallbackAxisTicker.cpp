#include "chart/view/CallbackAxisTicker.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <limits>

namespace chart::view {

namespace {

// The smallest step above `step` among those the plain ticker picks for readability: 1, 2, 2.5
// and 5 times a power of ten.
double ReadableStepAbove(double step) {
  const double above = step * (1 + 1e-9);
  const double magnitude = std::pow(10.0, std::floor(std::log10(above)));
  for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
    if (mantissa * magnitude > above)
      return mantissa * magnitude;
  }
  return 10.0 * magnitude;
}

// `count` ticks spread evenly over the range: the first on its lower end and, from two on, the
// last on its upper end itself, not on a sum that rounding could carry past it (QCustomPlot drops
// ticks outside the range).
QVector<double> Spread(const QCPRange& range, int count) {
  QVector<double> ticks;
  for (int i = 0; i + 1 < count; ++i)
    ticks.append(range.lower + range.size() * i / (count - 1));
  ticks.append(count > 1 ? range.upper : range.lower);
  return ticks;
}

// QCustomPlot measures and draws tick labels 0.05 point larger than the axis's font, to get round
// QFontMetrics rounding whole point sizes unsteadily; a label is as wide as its text's bounding
// box.
QFontMetrics DrawnMetrics(const QCPAxis& axis) {
  QFont font = axis.tickLabelFont();
  if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() + 0.05);
  return QFontMetrics(font);
}

int DrawnWidth(const QFontMetrics& metrics, const QString& text) {
  return metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignHCenter, text).width();
}

// The labels of a row of ticks as QCustomPlot draws them under the axis where the axis lies in
// the widget now: each centred on its tick, its left edge half its width (cut to whole pixels)
// left of the tick's pixel, and left out where it would cross the widget's edge.
class LabelRow {
public:
  LabelRow(const QCPAxis& axis, const CallbackAxisTicker::LabelFunction& label,
           const QCPRange& range)
      : metrics_(DrawnMetrics(axis)), label_(label), range_(range), left_(axis.axisRect()->left()),
        length_(axis.axisRect()->width()), viewport_(axis.parentPlot()->viewport()),
        // Two average characters keep neighbouring labels apart as words are.
        gap_(2 * metrics_.averageCharWidth()) {}

  int Length() const { return length_; }
  // The room one label of `value`'s width takes with the gap after it.
  int Span(double value) const { return DrawnWidth(metrics_, label_(value)) + gap_; }

  // Whether the labels of `ticks` that are drawn number `wanted` or more, each a gap apart from
  // the one before it.
  bool Readable(const QVector<double>& ticks, int wanted) const {
    int drawn = 0;
    double lastRight = -std::numeric_limits<double>::infinity();
    for (const double tick : ticks) {
      if (!range_.contains(tick))
        continue;
      const int width = DrawnWidth(metrics_, label_(tick));
      const double left = left_ + (tick - range_.lower) / range_.size() * length_ - width / 2;
      if (left < viewport_.left() || left + width > viewport_.right())
        continue;
      if (left < lastRight + gap_)
        return false;
      lastRight = left + width;
      ++drawn;
    }
    return drawn >= wanted;
  }

private:
  QFontMetrics metrics_;
  const CallbackAxisTicker::LabelFunction& label_;
  QCPRange range_;
  int left_;
  int length_;
  QRect viewport_;
  int gap_;
};

} // namespace

QMargins CallbackAxisTicker::EndLabelRoom(const QCPRange& range) const {
  if (!label_)
    return {};
  const QFontMetrics metrics = DrawnMetrics(*axis_);
  const int lower = DrawnWidth(metrics, label_(range.lower));
  const int upper = DrawnWidth(metrics, label_(range.upper));
  // A label starts half its width, cut to whole pixels, left of its tick and must end before the
  // widget's last column; the upper end lies on the first pixel right of the axis rect.
  return {lower / 2, 0, upper - upper / 2 + 1, 0};
}

double CallbackAxisTicker::getTickStep(const QCPRange& range) {
  spread_ = 0;
  const double plain = QCPAxisTicker::getTickStep(range);
  if (!label_ || axis_->axisRect()->width() <= 0 || !(range.size() > 0))
    return plain;
  const LabelRow row(*axis_, label_, range);

  // Two labels wherever the labels of the range's ends fit apart, one otherwise.
  const int wanted = row.Readable(Spread(range, 2), 2) ? 2 : 1;
  for (double step = plain; step <= range.size(); step = ReadableStepAbove(step)) {
    if (row.Readable(QCPAxisTicker::createTickVector(step, range), wanted))
      return step;
  }

  // No readable step gives them: as many ticks as fit from one end to the other, no closer than
  // the plain ticker's step; at least the lower end's, which the axis leaves room for.
  const double most =
      std::min(range.size() / plain,
               double(row.Length()) / std::max(row.Span(range.lower), row.Span(range.upper)));
  for (spread_ = int(std::floor(most)) + 1; spread_ > 1; --spread_) {
    if (row.Readable(Spread(range, spread_), spread_))
      break;
  }
  return spread_ > 1 ? range.size() / (spread_ - 1) : range.size();
}

QVector<double> CallbackAxisTicker::createTickVector(double tickStep, const QCPRange& range) {
  if (spread_ > 0)
    return Spread(range, spread_);
  return QCPAxisTicker::createTickVector(tickStep, range);
}

QString CallbackAxisTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                                         int precision) {
  if (label_)
    return label_(tick);
  return QCPAxisTicker::getTickLabel(tick, locale, formatChar, precision);
}

} // namespace chart::view
