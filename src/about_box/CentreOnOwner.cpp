#include "about_box/CentreOnOwner.h"

#include <algorithm>

namespace about_box {

QPoint CentreOnOwner(const QRect& ownerFrame, const QSize& boxFrame, const QRect& desktop) {
  // Integer division truncates towards zero, also when the box is larger than its owner.
  const int left = ownerFrame.left() + (ownerFrame.width() - boxFrame.width()) / 2;
  const int top = ownerFrame.top() + (ownerFrame.height() - boxFrame.height()) / 2;
  return {std::max(left, desktop.left()), std::max(top, desktop.top())};
}

} // namespace about_box
