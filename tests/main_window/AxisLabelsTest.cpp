#include "MainWindowFixture.h"
#include "common/TestLocales.h"
#include "platform/DateTime.h"

#include "samples/DataFileWriter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kReadable[] = {1, 2, 2.5, 5};

struct LabelCase {
  const char* testName;
  const char* locale;
  // Whether the labels are short enough for a label a day for six days of data at the window's
  // start size.
  bool dailyLabelsFit;
  // The labels drawn on the empty chart (10 to 11 August 2014) at the start size. With short
  // labels, a tick every quarter day, each labelled but the right end's, which would cross the
  // widget's edge. With long ones, two: where a label on each quarter day would crowd its
  // neighbours and one on each half day draws only the middle one, every second quarter day
  // carries a label (6 AM and 6 PM).
  size_t emptyChartLabels;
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
  QFontMetrics LabelMetrics() const {
    QFont font = XAxis()->tickLabelFont();
    if (font.pointSizeF() > 0)
      font.setPointSizeF(font.pointSizeF() + 0.05);
    return QFontMetrics(font);
  }
  int LabelWidth(const QString& text) const {
    return LabelMetrics()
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
  // drawn labels over each other, one label drawn wherever the axis is three of the widest label
  // long with two gaps of two average characters between, and two labels wherever it is five
  // labels and four gaps long.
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
    const int gap = 2 * LabelMetrics().averageCharWidth();
    std::string shown;
    for (const PlacedLabel& label : drawn)
      shown += " [" + label.text.toStdString() + "]";
    const int length = axis->axisRect()->width();
    const size_t wanted = length >= 5 * widest + 4 * gap   ? 2
                          : length >= 3 * widest + 2 * gap ? 1
                                                           : 0;
    EXPECT_GE(drawn.size(), wanted)
        << "axis " << length << " px, widest label " << widest << " px, drawn:" << shown;
    return drawn;
  }

  // The ticks stand on the data, not on the screen: evenly spaced by a readable step (1, 2, 2.5 or
  // 5 times a power of ten), each a whole multiple of it, so the grid moves with the data.
  void ExpectTicksOnTheData() {
    const QVector<double> ticks = XAxis()->tickVector();
    if (ticks.size() < 2)
      return;
    // The step as the ticks give it, within rounding, and the readable step nearest to it.
    const double spacing = ticks[1] - ticks[0];
    const double magnitude = std::pow(10.0, std::floor(std::log10(spacing) + 1e-9));
    double step = magnitude;
    for (const double readable : kReadable) {
      if (std::abs(readable * magnitude - spacing) < std::abs(step - spacing))
        step = readable * magnitude;
    }
    EXPECT_NEAR(spacing, step, step * 1e-6) << "not a readable step";
    for (qsizetype i = 0; i < ticks.size(); ++i) {
      EXPECT_NEAR(ticks[i], ticks[0] + double(i) * step, step * 1e-6) << "tick " << i;
      EXPECT_NEAR(ticks[i] / step, std::round(ticks[i] / step), 1e-6) << "tick " << ticks[i];
    }
  }

  // Every range at the chart's current size. The plot keeps the margins QCustomPlot gives it:
  // the right one its own least margin, the left one the Y axis's labels', which are the same for
  // every range loaded here, so the plot's left edge and width stay whatever the X range. (Its
  // height follows the X labels' height, which some scripts change.)
  void ExpectReadableRanges(const char* size) {
    SCOPED_TRACE(size);
    const int leastRight = QCustomPlot().axisRect()->minimumMargins().right();
    std::optional<std::pair<int, int>> loaded; // left edge and width
    for (const LoadedRange& range : kRanges) {
      SCOPED_TRACE(range.name);
      Show(range);
      ExpectReadableLabels();
      ExpectTicksOnTheData();
      const QRect plot = XAxis()->axisRect()->rect();
      EXPECT_EQ(Plot()->viewport().right() - plot.right(), leastRight);
      if (range.every > 0 && loaded) {
        EXPECT_EQ(std::make_pair(plot.left(), plot.width()), *loaded);
      }
      if (range.every > 0)
        loaded = std::make_pair(plot.left(), plot.width());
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
// time of day); ticks spread from one end of the range to the other rather than on multiples of a
// step, which slide over the data as it is panned; and margins that make room for the labels of
// the range's ends, so the plot moves as the range does. At the window's start size and in
// smaller windows, over the empty chart and loaded data from seconds to days.
TEST_P(AxisLabelsTest, ReadableAtEverySize) {
  ExpectReadableRanges("start size");
  Show(kEmpty);
  EXPECT_EQ(ExpectReadableLabels().size(), GetParam().emptyChartLabels);
  if (GetParam().dailyLabelsFit) {
    const QVector<double> quarters = XAxis()->tickVector();
    EXPECT_EQ(std::vector<double>(quarters.begin(), quarters.end()),
              (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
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
        LabelCase{"en_US", "en_US.UTF-8", true, 4}, LabelCase{"en_GB", "en_GB.UTF-8", true, 4},
        LabelCase{"de_DE", "de_DE.UTF-8", true, 4},
        // Long patterns with the zone after the time ("%A, %d %B, %Y", "%A %d %b %Y").
        LabelCase{"en_PH", "en_PH.UTF-8", false, 2}, LabelCase{"en_HK", "en_HK.UTF-8", false, 2},
        LabelCase{"ms_MY", "ms_MY.UTF-8", false, 2}, LabelCase{"hi_IN", "hi_IN.UTF-8", false, 2},
        // The zone before the time.
        LabelCase{"ar_EG", "ar_EG.UTF-8", false, 4},
        // Year, month and day signs, 24-hour time with signs.
        LabelCase{"zh_SG", "zh_SG.UTF-8", false, 4},
        // Tibetan signs between the fields, with no blank.
        LabelCase{"dz_BT", "dz_BT.UTF-8", false, 2}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.testName); });

// The chart as a user moves about it: data opened from a file with "&Open...", then wheel notches,
// drags, "+" and "-" and a rectangle zoom, all as input events on the chart.
class AxisNavigationTest : public AxisLabelsTest {
protected:
  ScopeChart& Chart() const { return *form->SLScope1; }
  // The plot's left edge and width, which decide where each time stands.
  std::pair<int, int> PlotSpan() const {
    const QRect plot = XAxis()->axisRect()->rect();
    return {plot.left(), plot.width()};
  }

  // Six days of points every ten minutes, written as the program saves them in this locale and
  // opened as a user opens them.
  void OpenSixDays() {
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i <= 6 * 144; ++i) {
      x.push_back(kSixDays.first + i * kSixDays.every - form->fBaseValue);
      y.push_back(100 + i % 50);
    }
    const QString path = folder_.filePath("six days.txt");
    samples::DataFileWriter(form->fFormatSettings, form->fBaseValue)
        .Write(QFile::encodeName(path).toStdString(), x, y);
    if (Chart().Data().GetDrawSize() > 0)
      boxes.QueueAnswer(platform::BoxAnswer::Yes);
    dialogs_.QueueAnswer(path);
    form->mniOpenFile1->trigger();
    Chart().RefreshTick();
    QApplication::processEvents();
    ASSERT_EQ(Chart().Data().GetDrawSize(), int(x.size()));
  }

  void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), Chart().mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      modifiers);
    QApplication::sendEvent(&Chart(), &event);
    QApplication::processEvents();
  }
  void Wheel(QPoint at, int notches) {
    QWheelEvent event(QPointF(at), Chart().mapToGlobal(QPointF(at)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&Chart(), &event);
    QApplication::processEvents();
  }
  void Key(Qt::Key key, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&Chart(), &event);
    QApplication::processEvents();
  }

  // Where the view has met an end of the data, the view stops and the data slips under the mouse.
  bool AtAnEndOfTheData() const {
    const QCPRange shown = XAxis()->range();
    const double first = kSixDays.first - form->fBaseValue;
    const double last = kSixDays.last - form->fBaseValue;
    return shown.lower <= first + 1e-9 || shown.upper >= last - 1e-9;
  }
  // The pixel at which the time `at` stands now, less `x`.
  double Slip(double at, int x) const { return XAxis()->coordToPixel(at) - x; }

  test::FileDialogAnswerer dialogs_;

private:
  QTemporaryDir folder_;
};

// Catches a plot that moves while the user pans and zooms or while points arrive: its margins
// followed the labels of the X range's ends, so the time under the mouse slipped at every wheel
// notch and every step of a drag. Over the plot, where the Y axis's labels change with the zoom
// and move the plot, the time under the mouse must stay there too.
TEST_P(AxisNavigationTest, PlotStaysWhereItIsUnderTheMouse) {
  for (const QSize size : {QSize(), QSize(500, 400)}) {
    SCOPED_TRACE(size.isValid() ? "500 x 400" : "start size");
    if (size.isValid())
      form->resize(size);
    OpenSixDays();
    // A double click shows all the data again, as the last size's zooms left it.
    Mouse(QEvent::MouseButtonDblClick, XAxis()->axisRect()->rect().center());
    Mouse(QEvent::MouseButtonRelease, XAxis()->axisRect()->rect().center());
    ASSERT_FALSE(Chart().XZoomed() || Chart().YZoomed());
    const QRect plot = XAxis()->axisRect()->rect();
    const std::pair<int, int> span = PlotSpan();

    // Points arrive, one a minute; the range's ends and their labels change with each.
    for (int i = 1; i <= 10; ++i) {
      Chart().Data().AddXYPoint(kSixDays.last - form->fBaseValue + i * kMinute, 120);
      Chart().RefreshTick();
      QApplication::processEvents();
      EXPECT_EQ(PlotSpan(), span) << "point " << i;
    }
    OpenSixDays();

    // Wheel notches over the X axis, in and out: the time under the mouse stays there.
    const QPoint overAxis(plot.left() + plot.width() / 3, plot.bottom() + 5);
    int notch = 0;
    for (const int notches : {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, 1, 1}) {
      const double under = XAxis()->pixelToCoord(overAxis.x());
      Wheel(overAxis, notches);
      ++notch;
      EXPECT_EQ(PlotSpan(), span) << "notch " << notch;
      if (!AtAnEndOfTheData()) {
        EXPECT_LE(std::abs(Slip(under, overAxis.x())), 1.0) << "notch " << notch;
      }
    }

    // Drags across the plot, each step of 13 pixels: the time pressed on follows the mouse.
    for (const int direction : {-1, 1, 1, -1}) {
      const QPoint press = plot.center();
      const double pressed = XAxis()->pixelToCoord(press.x());
      Mouse(QEvent::MouseButtonPress, press);
      for (int step = 1; step <= 8; ++step) {
        const QPoint at = press + QPoint(direction * 13 * step, 0);
        Mouse(QEvent::MouseMove, at);
        EXPECT_EQ(PlotSpan(), span) << "drag " << direction << ", step " << step;
        if (!AtAnEndOfTheData()) {
          EXPECT_LE(std::abs(Slip(pressed, at.x())), 1.0)
              << "drag " << direction << ", step " << step;
        }
      }
      Mouse(QEvent::MouseButtonRelease, press + QPoint(direction * 13 * 8, 0));
    }

    // "+" and "-", then a rectangle as high as the plot: the Y axis keeps labels as wide.
    Key(Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_EQ(PlotSpan(), span) << "+";
    Key(Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(PlotSpan(), span) << "-";
    Mouse(QEvent::MouseButtonPress, QPoint(plot.left() + 40, plot.top()), Qt::ShiftModifier);
    Mouse(QEvent::MouseMove, QPoint(plot.left() + 160, plot.bottom()), Qt::ShiftModifier);
    Mouse(QEvent::MouseButtonRelease, QPoint(plot.left() + 160, plot.bottom()), Qt::ShiftModifier);
    EXPECT_EQ(PlotSpan(), span) << "rectangle";

    // Wheel notches over the plot zoom the Y axis too, whose labels grow as its range shrinks and
    // move the plot: the time under the mouse stays there all the same.
    const QPoint overPlot(plot.left() + plot.width() / 3, plot.center().y());
    notch = 0;
    for (const int notches : {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1}) {
      const double under = XAxis()->pixelToCoord(overPlot.x());
      Wheel(overPlot, notches);
      ++notch;
      if (!AtAnEndOfTheData()) {
        EXPECT_LE(std::abs(Slip(under, overPlot.x())), 1.0) << "notch over the plot " << notch;
      }
    }
    ExpectReadableLabels();
    ExpectTicksOnTheData();
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, AxisNavigationTest,
                         testing::Values(LabelCase{"en_US", "en_US.UTF-8", true, 4},
                                         LabelCase{"en_PH", "en_PH.UTF-8", false, 2},
                                         LabelCase{"ar_EG", "ar_EG.UTF-8", false, 4},
                                         LabelCase{"ja_JP", "ja_JP.UTF-8", false, 4}),
                         [](const testing::TestParamInfo<LabelCase>& info) {
                           return std::string(info.param.testName);
                         });

} // namespace
