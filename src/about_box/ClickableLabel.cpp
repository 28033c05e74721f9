#include "about_box/ClickableLabel.h"

#include <QMouseEvent>
#include <utility>

namespace about_box {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  pressed_ = true;
  event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mouseReleaseEvent(event);
    return;
  }
  event->accept();
  // A press that is dragged off the label before release is no click, as with buttons.
  if (std::exchange(pressed_, false) && rect().contains(event->position().toPoint()))
    emit clicked();
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mouseDoubleClickEvent(event);
    return;
  }
  // The base class would treat it as a press, and its release would then click a second time.
  event->accept();
  pressed_ = false;
}

} // namespace about_box
