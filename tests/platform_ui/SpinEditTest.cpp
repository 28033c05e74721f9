#include "platform/ui/SpinEdit.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The value is read from the text: anything that is not a whole number reads as 0.
TEST(SpinEdit, ReadsItsValueFromTheText) {
  SpinEdit spin;
  const struct {
    const char* text;
    int value;
  } cases[] = {{"0", 0},
               {"1", 1},
               {"01", 1},
               {"-30", -30},
               {"", 0},
               {"-", 0},
               {"2147483647", 2147483647},
               {"2147483648", 0}};
  for (const auto& c : cases) {
    spin.setText(c.text);
    EXPECT_EQ(spin.Value(), c.value) << c.text;
  }
}

// Every change of the text must be reported, also one that keeps the number, and the arrow keys
// step by one with no limits.
TEST(SpinEdit, ReportsEveryTextChangeAndStepsByOne) {
  SpinEdit spin;
  spin.setText("1");
  int changes = 0;
  QObject::connect(&spin, &SpinEdit::changed, [&] { ++changes; });
  spin.setText("01");
  EXPECT_EQ(changes, 1);
  spin.setText("01");
  EXPECT_EQ(changes, 1) << "writing the same text is no change";
  spin.setText("0");
  spin.stepBy(-1);
  EXPECT_EQ(spin.Value(), -1) << "no lower limit";
  EXPECT_EQ(changes, 3);

  // Typing is filtered to digits and a leading minus sign.
  spin.setText("");
  spin.show();
  QTest::keyClicks(&spin, "-3a");
  EXPECT_EQ(spin.findChild<QLineEdit*>()->text(), "-3");
}

// Catches keys that step by more than one: QAbstractSpinBox steps by ten on Page Up and Page Down
// and with Ctrl held, but the interval boxes step by one on every key, so that a key never skips
// past the value the user is after.
TEST(SpinEdit, EveryKeyStepsByOne) {
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int step;
  } cases[] = {
      {"Up", Qt::Key_Up, Qt::NoModifier, 1},
      {"Down", Qt::Key_Down, Qt::NoModifier, -1},
      {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 1},
      {"Page Down", Qt::Key_PageDown, Qt::NoModifier, -1},
      {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, 1},
      {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, -1},
      {"Ctrl+Page Up", Qt::Key_PageUp, Qt::ControlModifier, 1},
      {"Ctrl+Page Down", Qt::Key_PageDown, Qt::ControlModifier, -1},
  };
  SpinEdit spin;
  spin.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    spin.setText("5");
    int changes = 0;
    const auto connection = QObject::connect(&spin, &SpinEdit::changed, [&] { ++changes; });
    QTest::keyClick(&spin, c.key, c.modifiers);
    QObject::disconnect(connection);
    EXPECT_EQ(spin.Value(), 5 + c.step);
    EXPECT_EQ(changes, 1);
  }
}

} // namespace
