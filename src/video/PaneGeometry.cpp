#include "video/PaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace video {

QRect FitFrameInPane(QSize frame, QSize pane) {
  if (frame.width() <= 0 || frame.height() <= 0 || pane.width() <= 0 || pane.height() <= 0)
    return {};
  // Compare the two aspect ratios exactly in 64-bit integers: the side that limits is filled to the
  // pixel, and only the other side is rounded.
  const qint64 fw = frame.width(), fh = frame.height(), pw = pane.width(), ph = pane.height();
  int w, h;
  if (pw * fh <= ph * fw) { // the pane is narrower than the frame: full width
    w = pane.width();
    h = static_cast<int>(std::llround(static_cast<double>(pw * fh) / static_cast<double>(fw)));
  } else { // full height
    h = pane.height();
    w = static_cast<int>(std::llround(static_cast<double>(ph * fw) / static_cast<double>(fh)));
  }
  w = std::clamp(w, 1, pane.width());
  h = std::clamp(h, 1, pane.height());
  return QRect((pane.width() - w) / 2, (pane.height() - h) / 2, w, h);
}

} // namespace video
