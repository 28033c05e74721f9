#pragma once
// Where a box opens over its owner window: centred on it, using outer (frame) sizes, the halves
// truncated towards zero, then moved right or down so that it starts neither left of nor above
// the desktop. Pure geometry, so it is tested without windows.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace about_box {

// ownerFrame: the owner's outer rectangle; boxFrame: the box's outer size; desktop: the virtual
// desktop. Returns the box's outer top-left corner.
QPoint CentreOnOwner(const QRect& ownerFrame, const QSize& boxFrame, const QRect& desktop);

} // namespace about_box
