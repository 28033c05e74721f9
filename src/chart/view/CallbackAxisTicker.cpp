#include "chart/view/CallbackAxisTicker.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace chart::view {

namespace {

using LabelledTicks = CallbackAxisTicker::LabelledTicks;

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

  // A label as it would be drawn: its ink (the bounding box) and its text set as words are.
  struct Placed {
    double tick;
    double left;
    int width;
    double textStart;
    double advance;
  };

  // The labels of `ticks` that lie inside the widget, measured once for every choice of the
  // ticks that carry one.
  std::vector<Placed> Place(const QVector<double>& ticks) const {
    std::vector<Placed> placed;
    for (const double tick : ticks) {
      if (!range_.contains(tick))
        continue;
      const QString text = label_(tick);
      const double pixel = left_ + (tick - range_.lower) / range_.size() * length_;
      const int width = DrawnWidth(metrics_, text);
      const double left = pixel - width / 2;
      if (left < viewport_.left() || left + width > viewport_.right())
        continue;
      // The ink may reach a little beyond the text's advance, or fall short of it.
      const double advance = metrics_.horizontalAdvance(text);
      placed.push_back({tick, left, width, pixel - advance / 2, advance});
    }
    return placed;
  }

  // How many of the placed labels are drawn where only the ticks that `labels` names carry one,
  // or -1 where two drawn neighbours touch, or their texts come closer than the gap.
  int Drawn(const std::vector<Placed>& placed, const LabelledTicks& labels) const {
    int drawn = 0;
    double lastRight = -std::numeric_limits<double>::infinity();
    double lastTextEnd = -std::numeric_limits<double>::infinity();
    for (const Placed& label : placed) {
      if (!labels.Carries(label.tick))
        continue;
      if (label.left < lastRight || label.textStart < lastTextEnd + gap_)
        return -1;
      lastRight = label.left + label.width;
      lastTextEnd = label.textStart + label.advance;
      ++drawn;
    }
    return drawn;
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

bool CallbackAxisTicker::LabelledTicks::Carries(double tick) const {
  if (every <= 1)
    return true;
  const auto index = static_cast<long long>(std::llround(tick / step));
  return ((index - first) % every + every) % every == 0;
}

double CallbackAxisTicker::getTickStep(const QCPRange& range) {
  const double plain = QCPAxisTicker::getTickStep(range);
  labelled_ = {};
  if (!label_ || axis_->axisRect()->width() <= 0 || !(range.size() > 0))
    return plain;
  const LabelRow row(*axis_, label_, range);

  // The most labels drawn a gap apart, at the finest step that draws them. A label on every tick
  // comes first; a label on every second or fifth tick only where that draws more, the grid
  // keeping its readable step. The labels drawn do not grow steadily with the step: a tick near
  // an end loses its label at the widget's edge, and a coarser step may put two ticks inside where
  // a finer one put one. A step beyond twice the range holds one tick at most.
  std::vector<std::pair<double, std::vector<LabelRow::Placed>>> steps;
  for (double step = plain; step <= 2 * range.size(); step = ReadableStepAbove(step))
    steps.emplace_back(step, row.Place(QCPAxisTicker::createTickVector(step, range)));
  int most = -1;
  double chosen = plain;
  for (const int every : {1, 2, 5}) {
    for (const auto& [step, placed] : steps) {
      for (int first = 0; first < every; ++first) {
        const LabelledTicks labels{step, every, first};
        const int drawn = row.Drawn(placed, labels);
        if (drawn > most) {
          most = drawn;
          chosen = step;
          labelled_ = labels;
        }
      }
    }
  }
  return chosen;
}

QString CallbackAxisTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                                         int precision) {
  if (label_)
    return labelled_.Carries(tick) ? label_(tick) : QString();
  return QCPAxisTicker::getTickLabel(tick, locale, formatChar, precision);
}

} // namespace chart::view
