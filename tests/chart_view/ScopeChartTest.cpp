#include "chart/view/ScopeChart.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using chart::AxisRange;
using chart::NavigateMode;

// A chart of the stored layout's size holding two points, X 0 to 1 and Y 100 to 200, whose
// mouseDown picks the navigate mode from Shift as the main window does.
class ScopeChartTest : public ::testing::Test {
protected:
  ScopeChartTest() {
    chart.resize(835, 280);
    chart.show();
    QApplication::processEvents();
    chart.SetHoldOnZoom(false);
    chart.SetYAutoScalingSpaceBelow(0);
    QObject::connect(&chart, &ScopeChart::mouseDown,
                     [this](Qt::MouseButton, Qt::KeyboardModifiers shift, int, int) {
                       chart.SetNavigateMode(shift & Qt::ShiftModifier ? NavigateMode::nmZoom
                                                                       : NavigateMode::nmPan);
                     });
    chart.Data().AddXYPoint(0, 100);
    chart.Data().AddXYPoint(1, 200);
    chart.RefreshTick();
  }

  void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), chart.mapToGlobal(QPointF(pos)), button,
                  type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton) : buttons, mods);
    QApplication::sendEvent(&chart, &e);
  }

  void Wheel(QPoint pos, int notches) {
    QWheelEvent e(QPointF(pos), chart.mapToGlobal(QPointF(pos)), QPoint(), QPoint(0, 120 * notches),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &e);
  }

  QPoint PlotCentre() const { return chart.PlotArea().center(); }

  ScopeChart chart;
};

// Catches a refresh that runs while the left button pressed in the plot area is down (moved or
// not, in either mode), one that does not catch up after the release, or a hold from other
// buttons.
TEST_F(ScopeChartTest, PressInPlotAreaHoldsTheRefresh) {
  ASSERT_EQ(chart.Data().GetDrawSize(), 2);
  for (const auto mods :
       {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    const int before = chart.Data().GetDrawSize();
    Mouse(QEvent::MouseButtonPress, PlotCentre(), Qt::LeftButton, mods);
    EXPECT_TRUE(chart.IsHeld());
    chart.Data().AddXYPoint(0.5, 150);
    chart.RefreshTick();
    EXPECT_EQ(chart.Data().GetDrawSize(), before);
    Mouse(QEvent::MouseMove, PlotCentre() + QPoint(2, 1), Qt::NoButton, mods);
    chart.RefreshTick();
    EXPECT_EQ(chart.Data().GetDrawSize(), before);
    Mouse(QEvent::MouseButtonRelease, PlotCentre() + QPoint(2, 1), Qt::LeftButton, mods);
    EXPECT_FALSE(chart.IsHeld());
    EXPECT_EQ(chart.Data().GetDrawSize(), before) << "only the next tick catches up";
    chart.RefreshTick();
    EXPECT_EQ(chart.Data().GetDrawSize(), before + 1);
  }

  for (const auto button : {Qt::RightButton, Qt::MiddleButton}) {
    Mouse(QEvent::MouseButtonPress, PlotCentre(), button);
    EXPECT_FALSE(chart.IsHeld());
    Mouse(QEvent::MouseButtonRelease, PlotCentre(), button);
  }
  // Focus taken away mid-drag (a box opened): the release never comes, the hold must not stay.
  Mouse(QEvent::MouseButtonPress, PlotCentre());
  QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(&chart, &focusOut);
  EXPECT_FALSE(chart.IsHeld());

  // A press outside the plot area does not hold either.
  Mouse(QEvent::MouseButtonPress, chart.TitleArea().center());
  EXPECT_FALSE(chart.IsHeld());
  Mouse(QEvent::MouseButtonRelease, chart.TitleArea().center());
}

// Catches mouseDown emitted after the chart has already chosen what the press does, emitted
// before the focus is taken, or missing for some buttons.
TEST_F(ScopeChartTest, MouseDownComesFirstAndDecidesTheDrag) {
  struct Case {
    const char* name;
    Qt::KeyboardModifiers shift;
    NavigateMode setByHandler;
    bool zooms;
  };
  const Case cases[] = {
      {"no Shift, handler chooses zoom", Qt::NoModifier, NavigateMode::nmZoom, true},
      {"Shift, handler chooses pan", Qt::ShiftModifier, NavigateMode::nmPan, false},
  };
  for (const Case& c : cases) {
    chart.ZoomOff();
    chart.clearFocus();
    chart.SetNavigateMode(c.setByHandler == NavigateMode::nmZoom ? NavigateMode::nmPan
                                                                 : NavigateMode::nmZoom);
    bool focusedFirst = false;
    const auto connection = QObject::connect(&chart, &ScopeChart::mouseDown,
                                             [&](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                                               focusedFirst = chart.focusWidget() == &chart;
                                               chart.SetNavigateMode(c.setByHandler);
                                             });
    Mouse(QEvent::MouseButtonPress, PlotCentre(), Qt::LeftButton, c.shift);
    Mouse(QEvent::MouseMove, PlotCentre() + QPoint(30, 20), Qt::NoButton, c.shift);
    Mouse(QEvent::MouseButtonRelease, PlotCentre() + QPoint(30, 20), Qt::LeftButton, c.shift);
    QObject::disconnect(connection);
    EXPECT_TRUE(focusedFirst) << c.name;
    EXPECT_EQ(chart.XZoomed(), c.zooms) << c.name;
    EXPECT_EQ(chart.YZoomed(), c.zooms) << c.name;
  }

  std::vector<Qt::MouseButton> seen;
  QObject::connect(&chart, &ScopeChart::mouseDown,
                   [&](Qt::MouseButton b, Qt::KeyboardModifiers, int, int) { seen.push_back(b); });
  chart.ZoomOff();
  for (const auto button : {Qt::RightButton, Qt::MiddleButton}) {
    Mouse(QEvent::MouseButtonPress, PlotCentre(), button, Qt::ShiftModifier);
    Mouse(QEvent::MouseMove, PlotCentre() + QPoint(30, 20), Qt::NoButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseButtonRelease, PlotCentre() + QPoint(30, 20), button, Qt::ShiftModifier);
  }
  EXPECT_EQ(seen, (std::vector<Qt::MouseButton>{Qt::RightButton, Qt::MiddleButton}));
  EXPECT_EQ(chart.NavigateMode(), NavigateMode::nmZoom) << "the handler ran for each press";
  EXPECT_FALSE(chart.XZoomed() || chart.YZoomed()) << "other buttons start no zoom";
}

// Catches the wheel and keys reaching the wrong axes through the widget's idea of where the
// mouse is, and a double click that does not reach the owner.
TEST_F(ScopeChartTest, WheelKeysAndDoubleClick) {
  const AxisRange x0 = chart.XRange();
  const AxisRange y0 = chart.YRange();
  const QRect plot = chart.PlotArea();
  struct Case {
    const char* name;
    QPoint pos;
    bool x, y;
  };
  const Case cases[] = {
      {"title", chart.TitleArea().center(), false, false},
      {"plot", plot.center(), true, true},
      {"Y axis", QPoint(plot.left() - 10, plot.center().y()), false, true},
      {"X axis", QPoint(plot.center().x(), plot.bottom() + 10), true, false},
  };
  for (const Case& c : cases) {
    chart.ZoomOff();
    Wheel(c.pos, 1);
    EXPECT_EQ(chart.XRange() != x0, c.x) << c.name;
    EXPECT_EQ(chart.YRange() != y0, c.y) << c.name;
  }

  chart.ZoomOff();
  QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
  QApplication::sendEvent(&chart, &plus);
  EXPECT_DOUBLE_EQ(chart.XRange().Span(), x0.Span() / 2);
  EXPECT_DOUBLE_EQ(chart.YRange().Span(), y0.Span() / 2);

  int doubleClicks = 0;
  QObject::connect(&chart, &ScopeChart::doubleClicked, [&] {
    ++doubleClicks;
    chart.ZoomOff();
  });
  Mouse(QEvent::MouseButtonDblClick, PlotCentre());
  Mouse(QEvent::MouseButtonRelease, PlotCentre());
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(chart.XRange(), x0);
}

// Catches X tick labels that do not come from the owner's callback.
TEST_F(ScopeChartTest, XTickLabelsComeFromTheCallback) {
  chart.SetOnXAxisCustomLabel([](double v) { return QStringLiteral("day %1").arg(v); });
  QApplication::processEvents(); // the queued replot lays out the ticks
  const QStringList labels = chart.XTickLabels();
  ASSERT_FALSE(labels.isEmpty());
  for (const QString& label : labels)
    EXPECT_TRUE(label.startsWith(QStringLiteral("day "))) << label.toStdString();
}

} // namespace
