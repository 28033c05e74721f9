#pragma once
// A scroll bar that the user can work with the keyboard: it takes the focus by Tab and by click,
// and while it has the focus Right and Down add a single step, Left and Up take one away, Page
// Down adds a page step and Page Up takes one away, Home goes to the minimum and End to the
// maximum. Every move, by mouse or by key, goes through triggerAction and so emits valueChanged
// like a write of the value does.
//
// While it has the focus, the style's focus frame is drawn on its thumb, so that a keyboard user
// sees where the keys go; it shows whenever the bar has the focus, not only after a Tab, as the
// thumb of a focused Windows scroll bar flashes.
//
// QScrollBar takes no focus by default, draws no focus at all, and inverts its key controls, so
// that a Right arrow would take a step away; the wheel keeps QScrollBar's own handling.
#include <QScrollBar>

class ScrollBar : public QScrollBar {
  Q_OBJECT
public:
  explicit ScrollBar(QWidget* parent = nullptr);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};
