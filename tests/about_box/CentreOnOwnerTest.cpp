#include "about_box/CentreOnOwner.h"

#include <gtest/gtest.h>

namespace {

struct CentreCase {
  const char* name;
  QRect owner;
  QSize box;
  QRect desktop;
  QPoint expected;
};

// Catches halves rounded or floored instead of truncated towards zero, inner sizes used where
// outer ones are meant, and a box pushed off the desktop's left or top edge (or pulled back from
// its right or bottom edge, which the rule leaves alone).
TEST(CentreOnOwner, FollowsTheOwnerCentreRule) {
  const QRect screen(0, 0, 1920, 1080);
  const CentreCase cases[] = {
      {"odd differences truncate", QRect(100, 50, 800, 600), QSize(541, 346), screen, {229, 177}},
      {"box larger than owner truncates towards zero",
       QRect(300, 300, 200, 100),
       QSize(541, 346),
       screen,
       {130, 177}},
      {"not left of the desktop", QRect(-200, 10, 300, 400), QSize(541, 346), screen, {0, 37}},
      {"not above the desktop", QRect(10, -300, 800, 200), QSize(541, 346), screen, {139, 0}},
      {"desktop not at the origin",
       QRect(-1900, -50, 100, 100),
       QSize(541, 346),
       QRect(-1920, -100, 3840, 1180),
       {-1920, -100}},
      {"may overhang right and bottom",
       QRect(1800, 900, 200, 200),
       QSize(541, 346),
       screen,
       {1630, 827}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(about_box::CentreOnOwner(c.owner, c.box, c.desktop), c.expected);
  }
}

} // namespace
