#include "main_window/CheckBoxColour.h"

#include <QPalette>

void SetCheckBoxColour(QCheckBox* box, const QColor& colour) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Window, colour);
  box->setPalette(palette);
  box->setAutoFillBackground(true);
}

QColor CheckBoxColour(const QCheckBox* box) {
  return box->palette().color(QPalette::Window);
}
