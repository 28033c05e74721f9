/*
 * Subclasses QScrollBar so that it takes keyboard focus and maps the arrow, page, Home and End
 * keys to slider actions in the reading direction. After the normal painting it draws a focus
 * frame over the thumb.
 */
#include "platform/ui/ScrollBar.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QStylePainter>

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(parent) {
  setFocusPolicy(Qt::StrongFocus);
}

void ScrollBar::keyPressEvent(QKeyEvent* event) {
  SliderAction action = SliderNoAction;
  switch (event->key()) {
  case Qt::Key_Right:
  case Qt::Key_Down:
    action = SliderSingleStepAdd;
    break;
  case Qt::Key_Left:
  case Qt::Key_Up:
    action = SliderSingleStepSub;
    break;
  case Qt::Key_PageDown:
    action = SliderPageStepAdd;
    break;
  case Qt::Key_PageUp:
    action = SliderPageStepSub;
    break;
  case Qt::Key_Home:
    action = SliderToMinimum;
    break;
  case Qt::Key_End:
    action = SliderToMaximum;
    break;
  // Every other key keeps QScrollBar's own handling and acceptance.
  default:
    QScrollBar::keyPressEvent(event);
    return;
  }
  // triggerAction moves the value by the chosen step within the range, as a click on the bar
  // would.
  triggerAction(action);
  event->accept();
}

void ScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  if (!hasFocus())
    return;
  QStyleOptionSlider bar;
  initStyleOption(&bar);
  QStyleOptionFocusRect focus;
  focus.initFrom(this);
  // Styles that hide focus frames until the keyboard is used would leave the first focus, which
  // a mouse click or the window's start gives, unmarked.
  focus.state |= QStyle::State_KeyboardFocusChange;
  focus.backgroundColor = palette().color(QPalette::Button);
  // The frame covers only the thumb's rectangle as the current style lays it out, not the whole
  // bar.
  focus.rect =
      style()->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider, this);
  QStylePainter painter(this);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}
