#include "chart/Navigator.h"
#include "chart/ChannelData.h"

#include <gtest/gtest.h>

namespace {

using chart::AxisRange;
using chart::ChartArea;
using chart::NavigateMode;

// Data from X 0 to 100 and Y 0 to 200 (Y axis 0 to 220 without margin below) in a plot area of
// 100 x 200 pixels at (50, 20): one pixel is one X unit and 1.1 Y units.
class NavigatorTest : public ::testing::Test {
protected:
  NavigatorTest() {
    chart::ChannelData data;
    data.AddXYPoint(0, 0);
    data.AddXYPoint(100, 200);
    data.Refresh(false);
    axes.YScaling().SetSpaceBelow(0);
    axes.Recompute(data.Display());
    nav.SetHoldOnZoom(false);
  }

  void Drag(NavigateMode mode, ChartArea area, double x0, double y0, double x1, double y1) {
    nav.SetMode(mode);
    nav.LeftPress(area, x0, y0, plot);
    nav.MouseMove(x1, y1);
    nav.LeftRelease(x1, y1);
  }

  chart::ChartAxes axes;
  chart::Navigator nav{axes};
  const chart::PixelRect plot{50, 20, 100, 200};
};

// Catches a pan that moves an axis that is not zoomed, and a press that does not hold.
TEST_F(NavigatorTest, PanWithoutZoomMovesNothingButHolds) {
  nav.SetMode(NavigateMode::nmPan);
  nav.LeftPress(ChartArea::Plot, 100, 100, plot);
  EXPECT_TRUE(nav.Held());
  EXPECT_FALSE(nav.MouseMove(140, 160));
  nav.LeftRelease(140, 160);
  EXPECT_FALSE(nav.Held());
  EXPECT_EQ(axes.X(), (AxisRange{0, 100}));
  EXPECT_EQ(axes.Y(), (AxisRange{0, 220}));
  EXPECT_FALSE(axes.XZoomed() || axes.YZoomed());
}

// Catches a pan in the wrong direction or scale, an X pan that leaves the data, a Y pan that is
// limited, and limits applied in the wrong order.
TEST_F(NavigatorTest, PanFollowsTheMouseAndClampsXOnly) {
  axes.ZoomX({40, 60});
  axes.ZoomY({100, 120});
  nav.SetMode(NavigateMode::nmPan);
  nav.LeftPress(ChartArea::Plot, 100, 100, plot);
  nav.MouseMove(110, 120); // 10 px right: X 2 units back; 20 px down: Y 2 units up
  EXPECT_DOUBLE_EQ(axes.X().lower, 38);
  EXPECT_DOUBLE_EQ(axes.Y().lower, 102);
  nav.MouseMove(1100, 10100);
  EXPECT_EQ(axes.X(), (AxisRange{0, 20}));
  EXPECT_DOUBLE_EQ(axes.Y().lower, 1100);
  nav.MouseMove(-1000, 100);
  EXPECT_EQ(axes.X(), (AxisRange{80, 100}));
  nav.LeftRelease(-1000, 100);

  // A zoomed span wider than the data: the upper end has the last word.
  axes.ZoomX({-50, 150});
  nav.LeftPress(ChartArea::Plot, 100, 100, plot);
  nav.MouseMove(103, 100);
  EXPECT_EQ(axes.X(), (AxisRange{-100, 100}));
}

// Catches an axis drag that pans the other axis too, ignores the axis in zoom mode, or holds.
TEST_F(NavigatorTest, DragOnAxisPansThatAxisAlone) {
  axes.ZoomX({40, 60});
  axes.ZoomY({100, 120});
  nav.SetMode(NavigateMode::nmZoom);
  nav.LeftPress(ChartArea::XAxis, 100, 230, plot);
  EXPECT_FALSE(nav.Held());
  nav.MouseMove(90, 260);
  EXPECT_EQ(axes.X(), (AxisRange{42, 62}));
  EXPECT_EQ(axes.Y(), (AxisRange{100, 120}));
  nav.LeftRelease(90, 260);

  nav.LeftPress(ChartArea::YAxis, 40, 100, plot);
  nav.MouseMove(0, 80);
  EXPECT_EQ(axes.X(), (AxisRange{42, 62}));
  EXPECT_DOUBLE_EQ(axes.Y().lower, 98);
}

// Catches a zoom rectangle that zooms below 5 pixels, misses the 5-pixel threshold on one
// direction, maps pixels to data wrongly, or empties an axis along a side of no height.
TEST_F(NavigatorTest, ZoomRectangle) {
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
    bool zooms;
    AxisRange x, y;
  };
  const Case cases[] = {
      {"4 px right and down", 60, 40, 64, 44, false, {0, 100}, {0, 220}},
      {"5 px right", 60, 40, 65, 40, true, {10, 15}, {0, 220}},
      {"5 px up", 60, 40, 60, 35, true, {0, 100}, {198, 203.5}},
      {"dragged up and left", 80, 80, 60, 40, true, {10, 30}, {154, 198}},
  };
  for (const Case& c : cases) {
    axes.ZoomOff();
    Drag(NavigateMode::nmZoom, ChartArea::Plot, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(axes.XZoomed(), c.zooms) << c.name;
    EXPECT_EQ(axes.YZoomed(), c.zooms) << c.name;
    EXPECT_NEAR(axes.X().lower, c.x.lower, 1e-9) << c.name;
    EXPECT_NEAR(axes.X().upper, c.x.upper, 1e-9) << c.name;
    EXPECT_NEAR(axes.Y().lower, c.y.lower, 1e-9) << c.name;
    EXPECT_NEAR(axes.Y().upper, c.y.upper, 1e-9) << c.name;
  }
}

// Catches the wheel acting on the wrong axes, with the wrong factor or direction, or moving the
// value under the mouse.
TEST_F(NavigatorTest, WheelZoomsWhereTheMouseIs) {
  struct Case {
    const char* name;
    ChartArea area;
    double notches, x, y;
    AxisRange x1, y1;
  };
  const Case cases[] = {
      {"away, over the plot's lower left", ChartArea::Plot, 1, 50, 220, {0, 90}, {0, 198}},
      {"towards, over the plot's centre", ChartArea::Plot, -1, 100, 120, {-5, 105}, {-11, 231}},
      {"away, over the X axis", ChartArea::XAxis, 1, 150, 230, {10, 100}, {0, 220}},
      {"two notches, over the Y axis", ChartArea::YAxis, 2, 40, 20, {0, 100}, {41.8, 220}},
      {"over the title", ChartArea::Title, 1, 100, 5, {0, 100}, {0, 220}},
  };
  for (const Case& c : cases) {
    axes.ZoomOff();
    nav.Wheel(c.area, c.notches, c.x, c.y, plot);
    EXPECT_NEAR(axes.X().lower, c.x1.lower, 1e-9) << c.name;
    EXPECT_NEAR(axes.X().upper, c.x1.upper, 1e-9) << c.name;
    EXPECT_NEAR(axes.Y().lower, c.y1.lower, 1e-9) << c.name;
    EXPECT_NEAR(axes.Y().upper, c.y1.upper, 1e-9) << c.name;
  }
  axes.ZoomOff();
  nav.Wheel(ChartArea::YAxis, 1, 40, 120, plot);
  EXPECT_FALSE(axes.XZoomed());
  EXPECT_TRUE(axes.YZoomed()) << "a notch leaves the axis zoomed";
}

// Catches "+" and "-" scaling about anything but the view's centre, and a ZoomOff that does not
// release both axes.
TEST_F(NavigatorTest, KeysScaleAboutTheCentreAndZoomOffReleases) {
  nav.ZoomIn();
  EXPECT_EQ(axes.X(), (AxisRange{25, 75}));
  EXPECT_EQ(axes.Y(), (AxisRange{55, 165}));
  nav.ZoomOut();
  nav.ZoomOut();
  EXPECT_EQ(axes.X(), (AxisRange{-50, 150}));
  EXPECT_EQ(axes.Y(), (AxisRange{-110, 330}));
  nav.ZoomOff();
  EXPECT_FALSE(axes.XZoomed() || axes.YZoomed());
  EXPECT_EQ(axes.X(), (AxisRange{0, 100}));
}

// Catches the hold switch turned on by a zoom while hold-on-zoom is off, or left on by ZoomOff.
TEST_F(NavigatorTest, HoldOnZoom) {
  Drag(NavigateMode::nmZoom, ChartArea::Plot, 60, 40, 80, 80);
  EXPECT_FALSE(nav.Held());
  nav.SetHoldOnZoom(true);
  nav.Wheel(ChartArea::Plot, 1, 100, 100, plot);
  EXPECT_TRUE(nav.Held());
  nav.ZoomOff();
  EXPECT_FALSE(nav.Held());
}

} // namespace
