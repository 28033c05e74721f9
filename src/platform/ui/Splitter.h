#pragma once
// A splitter of two widgets whose handle sizes the second one, the panel, and leaves the rest of
// the length to the first one, the area. A drag of the handle with the left button:
// - shows a line where the new border will be while the button is down; the widgets change
//   only when the button is released (the splitter does not resize live);
// - stops where the area would keep less than kMinSize pixels;
// - closes the panel (0 pixels) where it would leave the panel kMinSize pixels or less, unless
//   the panel has a minimum size of its own above kMinSize in the splitting direction: then the
//   drag stops at that minimum instead, and the panel is never closed.
// A closed panel opens again when its handle is dragged back.
//
// QSplitter's own drag is not used: it lets either side collapse once the drag passes half of
// that side's minimum size, the area included, and it bounds the drag by the widgets' minimum
// sizes rather than by a margin of kMinSize. QSplitter still lays the two widgets out, and it
// never makes a widget smaller than its minimum size, so the two widgets must have no minimum
// in the splitting direction (size policy Ignored) besides the panel's own minimum.
#include <QSplitter>

class Splitter : public QSplitter {
  Q_OBJECT
public:
  static constexpr int kMinSize = 30;

  explicit Splitter(QWidget* parent = nullptr);

protected:
  QSplitterHandle* createHandle() override;

private:
  friend class SplitterHandle;
  // The panel's size once a drag that began with the area `areaSize` and the panel `panelSize`
  // pixels long has moved the handle `offset` pixels towards the panel (negative: away from it).
  int DraggedPanelSize(int areaSize, int panelSize, int offset) const;
  void ShowDragLine(int handlePos);
  void HideDragLine();
};
