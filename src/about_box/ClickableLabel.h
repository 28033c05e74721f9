#pragma once
// A label that reports a click: the left button pressed and released over it. The whole label
// rectangle takes the click, not just its glyphs, and it never takes the keyboard focus, which a
// rich-text link in a plain QLabel would. A double click is one click: its second press comes as
// a double-click event, which starts no click of its own. Main thread; owned by its parent widget.
#include <QLabel>

namespace about_box {

class ClickableLabel : public QLabel {
  Q_OBJECT
public:
  explicit ClickableLabel(QWidget* parent = nullptr);

signals:
  void clicked();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  bool pressed_ = false;
};

} // namespace about_box
