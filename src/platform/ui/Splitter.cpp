/*
 * A custom handle notes both lengths when the left button goes down, moves a rubber-band line
 * while the mouse moves and applies the new sizes on release; DraggedPanelSize holds the clamping
 * and closing rules.
 */
#include "platform/ui/Splitter.h"

#include <QMouseEvent>
#include <QSplitterHandle>
#include <algorithm>

// The handle between the area (the widget before it) and the panel (the widget after it).
class SplitterHandle : public QSplitterHandle {
public:
  SplitterHandle(Qt::Orientation orientation, Splitter* parent)
      : QSplitterHandle(orientation, parent), splitter_(parent) {}

protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton)
      return;
    const int index = splitter_->indexOf(this);
    // Handle 0 stands before the first widget and has no area before it, so it never drags.
    if (index < 1)
      return;
    const QList<int> sizes = splitter_->sizes();
    dragging_ = true;
    // Positions are taken in splitter coordinates, so the offset stays right even though the
    // handle itself does not move until release.
    pressPos_ = Along(mapToParent(event->position().toPoint()));
    handlePos_ = Along(pos());
    areaSize_ = sizes.at(index - 1);
    panelSize_ = sizes.at(index);
    newPanelSize_ = panelSize_;
    splitter_->ShowDragLine(handlePos_);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
      return;
    const int offset = Along(mapToParent(event->position().toPoint())) - pressPos_;
    newPanelSize_ = splitter_->DraggedPanelSize(areaSize_, panelSize_, offset);
    // Each pixel the panel shrinks moves the line one pixel towards it.
    splitter_->ShowDragLine(handlePos_ + panelSize_ - newPanelSize_);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!dragging_ || event->button() != Qt::LeftButton)
      return;
    dragging_ = false;
    splitter_->HideDragLine();
    if (newPanelSize_ == panelSize_)
      return;
    const int index = splitter_->indexOf(this);
    QList<int> sizes = splitter_->sizes();
    // The area gets what the panel gave up, so the total length of the two stays the same.
    sizes[index - 1] = areaSize_ + panelSize_ - newPanelSize_;
    sizes[index] = newPanelSize_;
    splitter_->setSizes(sizes);
  }

private:
  int Along(QPoint p) const { return orientation() == Qt::Horizontal ? p.x() : p.y(); }

  Splitter* splitter_;
  bool dragging_ = false;
  int pressPos_ = 0;
  int handlePos_ = 0;
  int areaSize_ = 0;
  int panelSize_ = 0;
  int newPanelSize_ = 0;
};

Splitter::Splitter(QWidget* parent) : QSplitter(parent) {
  // Only this splitter's own rules close the panel; QSplitter's collapsing stays off.
  setOpaqueResize(false);
  setChildrenCollapsible(false);
}

// Area 200, panel 100: an offset of 50 gives 50; an offset of 75 gives 25, which is raised to 30
// and then closed to 0; an offset of -180 gives 280, which is cut to 270 so the area keeps 30.
// With a panel minimum of 80, a result of 50 becomes 80.
int Splitter::DraggedPanelSize(int areaSize, int panelSize, int offset) const {
  int size = panelSize - offset;
  const int largest = areaSize + panelSize - kMinSize;
  if (size < kMinSize)
    size = kMinSize;
  else if (size > largest)
    size = largest;

  const QWidget* panel = widget(1);
  const int ownMinimum =
      panel ? (orientation() == Qt::Horizontal ? panel->minimumWidth() : panel->minimumHeight())
            : 0;
  if (ownMinimum > kMinSize)
    return std::max(size, ownMinimum);
  return size <= kMinSize ? 0 : size;
}

QSplitterHandle* Splitter::createHandle() {
  return new SplitterHandle(orientation(), this);
}

void Splitter::ShowDragLine(int handlePos) {
  setRubberBand(handlePos);
}

void Splitter::HideDragLine() {
  setRubberBand(-1);
}
