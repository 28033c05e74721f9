#pragma once
// Where the video pane draws a frame: the largest rectangle with the frame's proportions that fits
// in the pane, centred. A pure function so that it is tested without a widget.
#include <QRect>
#include <QSize>

namespace video {

// The target rectangle in pane coordinates. Empty when the pane or the frame has no area. Width
// and height are rounded to the nearest pixel; the leftover space is split evenly (the odd pixel
// goes right or down).
QRect FitFrameInPane(QSize frame, QSize pane);

} // namespace video
