#include "MainWindowFixture.h"
#include "common/TestLocales.h"
#include "platform/DateTime.h"

#include <QApplication>
#include <QFontMetrics>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct LabelCase {
  const char* testName;
  const char* locale;
  // Whether the labels are short enough for the plain ticker's steps at the window's start size:
  // quarter days on the empty chart (10 to 11 August 2014), a label a day for six days of data.
  bool finestStepsFit;
};

void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << c.locale;
}

// Local date-times as the chart's points carry them; not a number for a date that does not exist,
// which no chart range would hold.
double At(int year, int month, int day, int hour, int minute, int second) {
  double date = 0;
  if (!platform::TryEncodeDate(year, month, day, date))
    return std::nan("");
  return date + platform::EncodeTime(hour, minute, second, 0);
}

constexpr double kMinute = 1.0 / 1440;
constexpr double kSecond = kMinute / 60;

// Data the chart shows from the first point's date-time to the last, as sampled every `every`;
// no points for the empty chart.
struct LoadedRange {
  const char* name;
  double first;
  double last;
  double every;
};

const LoadedRange kEmpty{"empty chart", 0, 0, 0};
const double kMarch15 = At(2023, 3, 15, 14, 7, 5); // 03/15/2023 02:07:05 PM
const LoadedRange kSixDays{"six days", kMarch15, kMarch15 + 6, 10 * kMinute};

const std::vector<LoadedRange> kRanges = {
    kEmpty,
    {"two hours across midnight", At(2023, 12, 31, 23, 0, 0), At(2024, 1, 1, 1, 0, 0), kMinute},
    {"five hours", At(2023, 3, 15, 10, 0, 0), At(2023, 3, 15, 15, 0, 0), kMinute},
    {"five minutes", kMarch15, kMarch15 + 5 * kMinute, 5 * kSecond},
    {"nine seconds", kMarch15, kMarch15 + 9 * kSecond, kSecond},
    kSixDays,
};

// One X tick label as QCustomPlot places it: centred on its tick, as wide as the bounding box
// it measures with its tick-label font.
struct PlacedLabel {
  QString text;
  double left;
  int width;
};

// The main window as the program starts it in a locale, in a zone with summer time: the zone and
// the process's locale set from the environment first, as at start, then the window.
class AxisLabelsTest : public MainWindowTest, public testing::WithParamInterface<LabelCase> {
protected:
  void SetUp() override {
    zone_ = std::make_unique<test::ScopedZone>("Europe/London");
    locale_ = std::make_unique<test::ScopedLocale>(GetParam().locale);
    ASSERT_TRUE(locale_->ok());
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    locale_.reset();
    zone_.reset();
  }

  QCustomPlot* Plot() const { return form->SLScope1->findChild<QCustomPlot*>(); }
  QCPAxis* XAxis() const { return Plot()->xAxis; }

  // The chart shows `range` as after sampling it; the queued replots lay out the axis.
  void Show(const LoadedRange& range) {
    ScopeChart& chart = *form->SLScope1;
    chart.Data().Clear();
    if (range.every > 0) {
      const int steps = qRound((range.last - range.first) / range.every);
      for (int i = 0; i <= steps; ++i) {
        const double t = range.first + (range.last - range.first) * i / steps;
        chart.Data().AddXYPoint(t - platform::kBaseDateTime, 100 + i % 50);
      }
    }
    chart.RefreshTick();
    QApplication::processEvents();
  }

  // The width QCustomPlot gives a tick label: the bounding box of its text in the tick-label font
  // made 0.05 point larger (QCPAxisPainterPrivate::getTickLabelData).
  int LabelWidth(const QString& text) const {
    QFont font = XAxis()->tickLabelFont();
    if (font.pointSizeF() > 0)
      font.setPointSizeF(font.pointSizeF() + 0.05);
    return QFontMetrics(font)
        .boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignHCenter, text)
        .width();
  }

  // The labels the user sees. QCustomPlot leaves out a label that would cross the widget's edge
  // (QCPAxisPainterPrivate::placeTickLabel): one whose left edge, its tick's pixel less half its
  // width cut to a whole pixel, lies left of the viewport, or whose right edge lies beyond the
  // viewport's last column.
  std::vector<PlacedLabel> DrawnLabels() const {
    const QCPAxis* axis = XAxis();
    const QVector<double> ticks = axis->tickVector();
    const QVector<QString> labels = axis->tickVectorLabels();
    EXPECT_EQ(ticks.size(), labels.size());
    const QRect viewport = Plot()->viewport();
    std::vector<PlacedLabel> drawn;
    for (qsizetype i = 0; i < std::min(ticks.size(), labels.size()); ++i) {
      const int width = LabelWidth(labels[i]);
      const double left = axis->coordToPixel(ticks[i]) - width / 2;
      if (!labels[i].isEmpty() && left >= viewport.left() && left + width <= viewport.right())
        drawn.push_back({labels[i], left, width});
    }
    return drawn;
  }

  // What the user must be able to read on the axis as it is now: no zone in any label, no two
  // drawn labels over each other, one label wherever one fits in the widget and two wherever the
  // axis is three times as long as the widest label drawn or at the range's ends.
  std::vector<PlacedLabel> ExpectReadableLabels() {
    const QCPAxis* axis = XAxis();
    for (const QString& label : axis->tickVectorLabels()) {
      for (const char* zone : {"GMT", "BST", "UTC", "+0000", "+0100"})
        EXPECT_FALSE(label.contains(QLatin1String(zone))) << label.toStdString();
    }
    const std::vector<PlacedLabel> drawn = DrawnLabels();
    for (size_t i = 0; i + 1 < drawn.size(); ++i) {
      EXPECT_LE(drawn[i].left + drawn[i].width, drawn[i + 1].left)
          << drawn[i].text.toStdString() << " overlaps " << drawn[i + 1].text.toStdString();
    }
    int widest = 0;
    for (const double end : {axis->range().lower, axis->range().upper})
      widest = std::max(widest, LabelWidth(form->SLScope1XAxisCustomLabel(end)));
    for (const PlacedLabel& label : drawn)
      widest = std::max(widest, label.width);
    std::string shown;
    for (const PlacedLabel& label : drawn)
      shown += " [" + label.text.toStdString() + "]";
    const size_t wanted = axis->axisRect()->width() >= 3 * widest ? 2
                          : widest <= Plot()->viewport().right()  ? 1
                                                                  : 0;
    EXPECT_GE(drawn.size(), wanted) << "axis " << axis->axisRect()->width() << " px, widest label "
                                    << widest << " px, drawn:" << shown;
    return drawn;
  }

  // Every range at the chart's current size.
  void ExpectReadableRanges(const char* size) {
    SCOPED_TRACE(size);
    for (const LoadedRange& range : kRanges) {
      SCOPED_TRACE(range.name);
      Show(range);
      ExpectReadableLabels();
    }
  }

private:
  std::unique_ptr<test::ScopedZone> zone_;
  std::unique_ptr<test::ScopedLocale> locale_;
};

// Catches X labels that name a zone the date-times do not carry (the C library wrote "GMT" for
// summer time in London); labels drawn over their neighbours where the locale's patterns are
// long; an axis that draws no label, or a single one, because its ticks fall where QCustomPlot
// hides their labels at the widget's edge or lie too far apart; and ticks spaced for labels
// wider than those they carry (a step of two days for midnights because the range's ends carry a
// time of day). At the window's start size and in smaller windows, over the empty chart and
// loaded data from seconds to days.
TEST_P(AxisLabelsTest, ReadableAtEverySize) {
  ExpectReadableRanges("start size");
  if (GetParam().finestStepsFit) {
    Show(kEmpty);
    const QVector<double> quarters = XAxis()->tickVector();
    EXPECT_EQ(std::vector<double>(quarters.begin(), quarters.end()),
              (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_EQ(ExpectReadableLabels().size(), 5u);
    Show(kSixDays);
    std::vector<double> midnights;
    for (int day = 16; day <= 21; ++day)
      midnights.push_back(At(2023, 3, day, 0, 0, 0) - platform::kBaseDateTime);
    const QVector<double> days = XAxis()->tickVector();
    EXPECT_EQ(std::vector<double>(days.begin(), days.end()), midnights);
    EXPECT_EQ(ExpectReadableLabels().size(), midnights.size());
  }
  form->resize(700, 500);
  ExpectReadableRanges("700 x 500");
  form->resize(500, 400);
  ExpectReadableRanges("500 x 400");
}

INSTANTIATE_TEST_SUITE_P(
    Locales, AxisLabelsTest,
    testing::Values(
        // Short patterns.
        LabelCase{"en_US", "en_US.UTF-8", true}, LabelCase{"en_GB", "en_GB.UTF-8", true},
        LabelCase{"de_DE", "de_DE.UTF-8", true},
        // Long patterns with the zone after the time ("%A, %d %B, %Y", "%A %d %b %Y").
        LabelCase{"en_PH", "en_PH.UTF-8", false}, LabelCase{"en_HK", "en_HK.UTF-8", false},
        LabelCase{"ms_MY", "ms_MY.UTF-8", false}, LabelCase{"hi_IN", "hi_IN.UTF-8", false},
        // The zone before the time.
        LabelCase{"ar_EG", "ar_EG.UTF-8", false},
        // Year, month and day signs, 24-hour time with signs.
        LabelCase{"zh_SG", "zh_SG.UTF-8", false},
        // Tibetan signs between the fields, with no blank.
        LabelCase{"dz_BT", "dz_BT.UTF-8", false}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.testName); });

} // namespace
