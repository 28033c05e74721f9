#include "platform/ui/SpinEdit.h"

#include <QLineEdit>
#include <limits>

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::changed);
}

std::int32_t SpinEdit::Value() const {
  bool ok = false;
  const int value = lineEdit()->text().toInt(&ok);
  return ok ? value : 0;
}

void SpinEdit::SetValue(std::int32_t value) {
  setText(QString::number(value));
}

void SpinEdit::setText(const QString& text) {
  // QLineEdit::setText emits textChanged only when the text really changes.
  lineEdit()->setText(text);
}

void SpinEdit::stepBy(int steps) {
  // QAbstractSpinBox asks for ten steps on Page Up and Page Down and with Ctrl held; the box
  // moves by one on every key and button all the same.
  const int step = (steps > 0) - (steps < 0);
  const std::int64_t next = std::int64_t{Value()} + step;
  SetValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(
      next, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

QValidator::State SpinEdit::validate(QString& input, int&) const {
  // Digits with an optional leading minus sign; anything else is refused as it is typed.
  for (qsizetype i = 0; i < input.size(); ++i) {
    const QChar c = input.at(i);
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (i == 0 && c == QLatin1Char('-'))))
      return QValidator::Invalid;
  }
  return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}
