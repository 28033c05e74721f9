#include "MainWindowFixture.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

namespace {

class KeyboardTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  // The name of the control that holds the focus: a spin edit's inner line edit stands for the
  // spin edit.
  QString Focused() const {
    const QList<QWidget*> controls = Controls();
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
      if (controls.contains(w))
        return w->objectName();
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "(none)";
  }

  // Every control that can take the focus, in the order of the keyboard: the right-hand panel,
  // then the bottom panel, the video panel (which holds none) and the chart panel.
  QList<QWidget*> Controls() const {
    return {form->sbBrightness,  form->sbThreshold,  form->btnReset,
            form->cbFilter,      form->spinMinutes,  form->spinSeconds,
            form->cbCollectData, form->btnClearData, form->SLScope1};
  }
};

// The scroll bars took no focus, so the window's first focus landed on "Reset to Defaults" and
// Tab skipped both bars; the focus must start on the brightness bar and Tab must visit every
// control in the keyboard order of the form, the disabled value boxes left out.
TEST_F(KeyboardTest, FirstFocusAndTabOrder) {
  EXPECT_EQ(Focused(), "sbBrightness");
  QStringList visited;
  for (int i = 0; i < Controls().size(); ++i) {
    visited << Focused();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(visited,
            (QStringList{"sbBrightness", "sbThreshold", "btnReset", "cbFilter", "spinMinutes",
                         "spinSeconds", "cbCollectData", "btnClearData", "SLScope1"}));
  EXPECT_EQ(Focused(), "sbBrightness") << "Tab from the chart goes round to the first bar";

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(Focused(), "SLScope1");
}

// A click must give a bar the focus, so that the keys work on it next.
TEST_F(KeyboardTest, ClickGivesABarTheFocus) {
  for (QScrollBar* bar : {form->sbThreshold, form->sbBrightness}) {
    SCOPED_TRACE(bar->objectName().toStdString());
    form->btnReset->setFocus();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
    EXPECT_EQ(QApplication::focusWidget(), bar) << "the focus stayed elsewhere";
  }
}

// Return and keypad Enter did nothing on a focused button, only Space pressed it. They must press
// the focused button and that one alone, and on any other control press no button at all.
TEST_F(KeyboardTest, ReturnAndEnterPressTheFocusedButtonOnly) {
  int resets = 0;
  int clears = 0;
  QObject counting;
  QObject::connect(form->btnReset, &QPushButton::clicked, &counting, [&] { ++resets; });
  QObject::connect(form->btnClearData, &QPushButton::clicked, &counting, [&] { ++clears; });
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
  for (const auto& k : keys) {
    for (QWidget* control : Controls()) {
      SCOPED_TRACE(control->objectName().toStdString() + (k.key == Qt::Key_Enter ? " Enter" : ""));
      resets = 0;
      clears = 0;
      boxes.Clear();
      control->setFocus();
      ASSERT_EQ(Focused(), control->objectName());
      QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
      EXPECT_EQ(resets, control == form->btnReset ? 1 : 0);
      EXPECT_EQ(clears, control == form->btnClearData ? 1 : 0);
      EXPECT_EQ(boxes.Seen().size(), control == form->btnClearData ? 1u : 0u)
          << "\"Clear Data\" asks before it clears";
    }
  }
}

// A focused scroll bar looked exactly like an unfocused one, so nothing showed where the keys
// would go. Each bar must look different while it has the focus, also before any Tab, and as
// before once the focus has gone.
TEST_F(KeyboardTest, FocusedBarShowsItsFocus) {
  for (QScrollBar* bar : {form->sbBrightness, form->sbThreshold}) {
    SCOPED_TRACE(bar->objectName().toStdString());
    form->btnReset->setFocus();
    const QImage unfocused = bar->grab().toImage();
    bar->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), bar);
    EXPECT_NE(bar->grab().toImage(), unfocused) << "no focus mark";
    form->btnReset->setFocus();
    EXPECT_EQ(bar->grab().toImage(), unfocused) << "the focus mark stayed";
  }
}

struct KeyCase {
  const char* name;
  bool threshold; // sbThreshold, or else sbBrightness
  Qt::Key key;
  int expected; // from 125 on the threshold bar, from 10 on the brightness bar
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class ScrollBarKeyTest : public KeyboardTest, public ::testing::WithParamInterface<KeyCase> {};

// QScrollBar inverts its key controls, so a Right arrow took a step away. Every key must move
// the bar in the direction and by the step of a Windows scroll bar (steps of 1), and run the
// bar's handler as a mouse move does.
TEST_P(ScrollBarKeyTest, KeyMovesTheBar) {
  const KeyCase& c = GetParam();
  QScrollBar* bar = c.threshold ? static_cast<QScrollBar*>(form->sbThreshold)
                                : static_cast<QScrollBar*>(form->sbBrightness);
  bar->setValue(c.threshold ? 125 : 10);
  bar->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), bar);

  QTest::keyClick(bar, c.key);
  EXPECT_EQ(bar->value(), c.expected);
  if (c.threshold) {
    EXPECT_EQ(form->edThreshold->text(), QString::number(c.expected));
    EXPECT_EQ(form->fThresholdPosition.load(), c.expected);
  } else {
    EXPECT_EQ(form->VLImageAdjust1.Brightness(), static_cast<float>(c.expected) / 1000.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScrollBarKeyTest,
    ::testing::Values(KeyCase{"ThresholdRight", true, Qt::Key_Right, 126},
                      KeyCase{"ThresholdDown", true, Qt::Key_Down, 126},
                      KeyCase{"ThresholdLeft", true, Qt::Key_Left, 124},
                      KeyCase{"ThresholdUp", true, Qt::Key_Up, 124},
                      KeyCase{"ThresholdPageDown", true, Qt::Key_PageDown, 126},
                      KeyCase{"ThresholdPageUp", true, Qt::Key_PageUp, 124},
                      KeyCase{"ThresholdHome", true, Qt::Key_Home, 0},
                      KeyCase{"ThresholdEnd", true, Qt::Key_End, 256},
                      KeyCase{"BrightnessRight", false, Qt::Key_Right, 11},
                      KeyCase{"BrightnessDown", false, Qt::Key_Down, 11},
                      KeyCase{"BrightnessLeft", false, Qt::Key_Left, 9},
                      KeyCase{"BrightnessUp", false, Qt::Key_Up, 9},
                      KeyCase{"BrightnessPageDown", false, Qt::Key_PageDown, 11},
                      KeyCase{"BrightnessPageUp", false, Qt::Key_PageUp, 9},
                      KeyCase{"BrightnessHome", false, Qt::Key_Home, -1000},
                      KeyCase{"BrightnessEnd", false, Qt::Key_End, 1000}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

} // namespace
