#include "MainWindowFixture.h"
#include "common/TestLocales.h"

#include <QApplication>
#include <QFontMetrics>
#include <qcustomplot.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct LabelCase {
  const char* testName;
  const char* locale;
  // The ticks of the empty chart (10 to 11 August 2014) at the window's start size where its
  // labels always fitted there; empty where they did not.
  std::vector<double> startTicks;
};

void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << c.locale;
}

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

  QCPAxis* XAxis() const { return form->SLScope1->findChild<QCustomPlot*>()->xAxis; }

  // Every X label as the axis shows it now: no zone, and no two neighbours drawn over each
  // other, measured as the axis draws them (centred on their ticks, in its tick-label font).
  void ExpectReadableLabels(const char* size) {
    SCOPED_TRACE(size);
    QApplication::processEvents(); // the queued replots lay out the axis
    const QCPAxis* axis = XAxis();
    const QVector<double> ticks = axis->tickVector();
    const QVector<QString> labels = axis->tickVectorLabels();
    ASSERT_EQ(ticks.size(), labels.size());
    ASSERT_GE(ticks.size(), 1);
    const QFontMetrics metrics(axis->tickLabelFont());
    for (const QString& label : labels) {
      for (const char* zone : {"GMT", "BST", "UTC", "+0000", "+0100"})
        EXPECT_FALSE(label.contains(QLatin1String(zone))) << label.toStdString();
    }
    for (qsizetype i = 0; i + 1 < ticks.size(); ++i) {
      const double leftEnds =
          axis->coordToPixel(ticks[i]) + metrics.horizontalAdvance(labels[i]) / 2.0;
      const double rightStarts =
          axis->coordToPixel(ticks[i + 1]) - metrics.horizontalAdvance(labels[i + 1]) / 2.0;
      EXPECT_LE(leftEnds, rightStarts)
          << labels[i].toStdString() << " overlaps " << labels[i + 1].toStdString();
    }
  }

private:
  std::unique_ptr<test::ScopedZone> zone_;
  std::unique_ptr<test::ScopedLocale> locale_;
};

// Catches X labels that name a zone the date-times do not carry (the C library wrote "GMT" for
// summer time in London), and labels drawn over their neighbours where the locale's patterns are
// long: the ticks must leave room for the labels at the window's start size and in a narrow
// window, and stay as they were where the labels fitted.
TEST_P(AxisLabelsTest, NoZoneAndNoOverlap) {
  ExpectReadableLabels("start size");
  if (!GetParam().startTicks.empty()) {
    const QVector<double> ticks = XAxis()->tickVector();
    EXPECT_EQ(std::vector<double>(ticks.begin(), ticks.end()), GetParam().startTicks);
  }
  form->resize(500, 400);
  ExpectReadableLabels("500 x 400");
}

const std::vector<double> kQuarterDays = {0, 0.25, 0.5, 0.75, 1};

INSTANTIATE_TEST_SUITE_P(
    Locales, AxisLabelsTest,
    testing::Values(
        // Short patterns, labels that always fitted.
        LabelCase{"en_US", "en_US.UTF-8", kQuarterDays},
        LabelCase{"en_GB", "en_GB.UTF-8", kQuarterDays},
        LabelCase{"de_DE", "de_DE.UTF-8", kQuarterDays},
        // Long patterns with the zone after the time ("%A, %d %B, %Y", "%A %d %b %Y").
        LabelCase{"en_PH", "en_PH.UTF-8", {}}, LabelCase{"ms_MY", "ms_MY.UTF-8", {}},
        LabelCase{"hi_IN", "hi_IN.UTF-8", {}},
        // The zone before the time.
        LabelCase{"ar_EG", "ar_EG.UTF-8", {}},
        // Year, month and day signs, 24-hour time with signs.
        LabelCase{"zh_SG", "zh_SG.UTF-8", {}}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.testName); });

} // namespace
