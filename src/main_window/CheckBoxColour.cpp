#include "main_window/CheckBoxColour.h"

#include <QVariant>

namespace {
constexpr const char* kColourProperty = "backgroundColour";
}

void SetCheckBoxColour(QCheckBox* box, const QColor& colour) {
  // A style sheet, because the palette's window colour is ignored by styles that draw check boxes
  // on the parent's background.
  // A new style sheet re-polishes the box, which drops a font set on it; keep the one it had.
  const QFont font = box->font();
  box->setProperty(kColourProperty, colour);
  box->setStyleSheet(QStringLiteral("QCheckBox { background-color: %1; }").arg(colour.name()));
  box->setFont(font);
}

QColor CheckBoxColour(const QCheckBox* box) {
  return box->property(kColourProperty).value<QColor>();
}
