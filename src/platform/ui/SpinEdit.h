#pragma once
// A spin edit whose value lives in its text: the user may type any whole number, a minus sign
// included, and every change of the text (typing, the up and down buttons, the arrow keys, a
// write of the value) emits `changed` at once, also one that keeps the number ("1" to "01").
// A text that is not a whole number in the signed 32-bit range reads as 0. There are no limits.
// Every step, whichever key, button or modifier asked for it, moves the value by one.
//
// QSpinBox is not used because it keeps its own number, reformats the text and clamps to a range.
#include <QAbstractSpinBox>
#include <cstdint>

class SpinEdit : public QAbstractSpinBox {
  Q_OBJECT
public:
  explicit SpinEdit(QWidget* parent = nullptr);

  std::int32_t Value() const;
  void SetValue(std::int32_t value);

  void setText(const QString& text);

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;

signals:
  void changed();

protected:
  StepEnabled stepEnabled() const override;
};
