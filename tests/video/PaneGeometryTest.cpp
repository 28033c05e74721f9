/*
 * Checks video::FitFrameInPane against a table of cases, each a frame size, a pane size and the
 * rectangle the frame must fill; the loop compares every result and prints the case name with the
 * rectangle returned on any mismatch.
 */
#include "video/PaneGeometry.h"

#include <gtest/gtest.h>

namespace {

// An empty expected rectangle, as in the zero-size cases, means the frame is not drawn at all.
struct FitCase {
  const char* name;
  QSize frame;
  QSize pane;
  QRect expected;
};

// A wrong fit distorts the picture (proportions lost), leaves it off centre, spills over the
// pane, or divides by zero on a collapsed pane.
TEST(PaneGeometry, FitsKeepsProportionsAndCentres) {
  // Example: a 640x480 frame in a 300x800 pane scales to 300x225, leaving 575 rows; the y offset
  // of 287 takes half of that rounded down, so the odd row goes below.
  const FitCase cases[] = {
      {"wide pane: full height, centred across", {640, 480}, {800, 300}, {200, 0, 400, 300}},
      {"tall pane: full width, centred down", {640, 480}, {300, 800}, {0, 287, 300, 225}},
      {"exact fit", {640, 480}, {640, 480}, {0, 0, 640, 480}},
      {"small frame grows to fill", {320, 240}, {640, 480}, {0, 0, 640, 480}},
      {"large frame shrinks", {1920, 1080}, {384, 273}, {0, 28, 384, 216}},
      {"odd leftover: the extra pixel goes right", {100, 100}, {101, 50}, {25, 0, 50, 50}},
      {"rounding to the nearest pixel", {3, 2}, {100, 100}, {0, 16, 100, 67}},
      {"very thin frame keeps a visible line", {10000, 1}, {100, 100}, {0, 49, 100, 1}},
      {"zero-size pane", {640, 480}, {0, 0}, {}},
      {"zero-width pane", {640, 480}, {0, 300}, {}},
      {"frame without pixels", {0, 0}, {640, 480}, {}},
  };
  for (const auto& c : cases) {
    const QRect got = video::FitFrameInPane(c.frame, c.pane);
    EXPECT_EQ(got, c.expected) << c.name << ": got " << got.x() << "," << got.y() << " "
                               << got.width() << "x" << got.height();
  }
}

} // namespace
