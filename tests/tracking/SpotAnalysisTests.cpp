#include "tracking/SpotAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tracking::ImageBuffer;

struct Pixel {
  std::uint32_t x, y;
  std::uint8_t level;
};

ImageBuffer MakeFrame(std::uint32_t width, std::uint32_t height, std::uint8_t background,
                      const std::vector<Pixel>& pixels) {
  ImageBuffer frame(width, height, background);
  for (const Pixel& p : pixels)
    frame.MutableRow(p.y)[p.x] = p.level;
  return frame;
}

struct ThresholdCase {
  std::string name;
  std::uint8_t background;
  std::vector<Pixel> pixels;
  std::int32_t threshold;
  std::optional<tracking::SpotCentre> centre;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) {
  *os << c.name;
}

class ThresholdTest : public testing::TestWithParam<ThresholdCase> {};

// A pixel judged by the wrong comparison (>= instead of >, unsigned instead of signed) or a
// wrong mean shows up as a wrong black-and-white picture or a wrong centre.
TEST_P(ThresholdTest, CutsTheFrameAndAveragesTheSpot) {
  const ThresholdCase& c = GetParam();
  const ImageBuffer original = MakeFrame(7, 5, c.background, c.pixels);
  ImageBuffer frame = original;
  frame.MutableData(); // unshared, so the analysis reads and writes the same pixels

  const auto centre = tracking::FindSpot(frame, c.threshold);

  ASSERT_EQ(centre.has_value(), c.centre.has_value());
  if (centre) {
    EXPECT_EQ(centre->x, c.centre->x);
    EXPECT_EQ(centre->y, c.centre->y);
  }
  for (std::uint32_t y = 0; y < 5; ++y)
    for (std::uint32_t x = 0; x < 7; ++x)
      EXPECT_EQ(frame.GetGray(x, y), original.GetGray(x, y) > c.threshold ? 255 : 0)
          << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ThresholdTest,
    testing::Values(
        ThresholdCase{"Threshold256AllBlack", 255, {}, 256, std::nullopt},
        ThresholdCase{
            "Threshold0KeepsLevel1", 0, {{2, 1, 1}, {4, 3, 1}}, 0, tracking::SpotCentre{3, 2}},
        ThresholdCase{"LevelEqualToThresholdIsNoSpot",
                      0,
                      {{1, 1, 125}, {6, 4, 126}},
                      125,
                      tracking::SpotCentre{6, 4}},
        ThresholdCase{"SinglePixelIsTheCentre", 10, {{5, 3, 200}}, 125, tracking::SpotCentre{5, 3}},
        ThresholdCase{"NegativeThresholdTakesBlack", 0, {}, -1, tracking::SpotCentre{3, 2}},
        ThresholdCase{"MeanOfSeveral",
                      0,
                      {{0, 0, 255}, {1, 0, 255}, {6, 4, 255}},
                      254,
                      tracking::SpotCentre{7.0 / 3.0, 4.0 / 3.0}}),
    [](const testing::TestParamInfo<ThresholdCase>& info) { return info.param.name; });

std::vector<std::uint8_t> Column(const ImageBuffer& frame, std::uint32_t x) {
  std::vector<std::uint8_t> levels;
  for (std::uint32_t y = 0; y < frame.Height(); ++y)
    levels.push_back(static_cast<std::uint8_t>(frame.GetGray(x, y)));
  return levels;
}

std::vector<std::uint8_t> Dashes(std::uint32_t length) {
  std::vector<std::uint8_t> levels;
  for (std::uint32_t i = 0; i < length; ++i)
    levels.push_back(i % 10 < 5 ? 255 : 0);
  return levels;
}

// What the frame handler does after the cut: both lines through the rounded centre, the
// horizontal one last.
void DrawAt(const tracking::SpotCentre& centre, ImageBuffer& frame) {
  tracking::DrawVerticalCrossHair(tracking::RoundHalfEven(centre.x), frame);
  tracking::DrawHorizontalCrossHair(tracking::RoundHalfEven(centre.y), frame);
}

struct CrossHairCase {
  std::string name;
  std::vector<Pixel> spot;
  double meanColumn;
  std::uint32_t column; // where the vertical line must run
  std::uint32_t row;    // where the horizontal line must run
};

void PrintTo(const CrossHairCase& c, std::ostream* os) {
  *os << c.name;
}

class CrossHairTest : public testing::TestWithParam<CrossHairCase> {};

// Rounding a half the wrong way puts the line one column off; drawing the lines in the wrong
// order gives the crossing pixel the vertical line's colour.
TEST_P(CrossHairTest, LinesRunThroughTheRoundedCentre) {
  const CrossHairCase& c = GetParam();
  ImageBuffer frame = MakeFrame(23, 17, 0, c.spot);
  const auto centre = tracking::FindSpot(frame, 100);
  ASSERT_TRUE(centre);
  EXPECT_EQ(centre->x, c.meanColumn);

  DrawAt(*centre, frame);

  std::vector<std::uint8_t> column = Column(frame, c.column);
  std::vector<std::uint8_t> expected = Dashes(17);
  expected[c.row] = c.column % 10 < 5 ? 255 : 0; // the horizontal line wins the crossing
  EXPECT_EQ(column, expected);
  for (std::uint32_t x = 0; x < 23; ++x)
    EXPECT_EQ(frame.GetGray(x, c.row), x % 10 < 5 ? 255 : 0) << "column " << x;
}

INSTANTIATE_TEST_SUITE_P(
    Spots, CrossHairTest,
    testing::Values(
        CrossHairCase{"SinglePixelInWhiteDash", {{13, 8, 200}}, 13, 13, 8},
        CrossHairCase{"SinglePixelInBlackDash", {{7, 2, 200}}, 7, 7, 2},
        CrossHairCase{"HalfBetween10And11GoesTo10", {{10, 4, 200}, {11, 4, 200}}, 10.5, 10, 4},
        CrossHairCase{"HalfBetween11And12GoesTo12", {{11, 4, 200}, {12, 4, 200}}, 11.5, 12, 4}),
    [](const testing::TestParamInfo<CrossHairCase>& info) { return info.param.name; });

// The dash pattern must restart from the top at every frame and end cleanly on a short dash.
TEST(CrossHairTest, VerticalDashesIn23Rows) {
  ImageBuffer frame(4, 23, 128);
  tracking::DrawVerticalCrossHair(2, frame);
  std::vector<std::uint8_t> expected(23, 0);
  for (std::uint32_t y : {0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 20, 21, 22})
    expected[y] = 255;
  EXPECT_EQ(Column(frame, 2), expected);
  EXPECT_EQ(Column(frame, 1), std::vector<std::uint8_t>(23, 128)) << "only one column drawn";
}

// A coordinate outside the frame must raise (the handler beeps) instead of writing elsewhere.
TEST(CrossHairTest, RefusesCoordinatesOutsideTheFrame) {
  ImageBuffer frame(6, 4);
  ImageBuffer empty;
  EXPECT_THROW(tracking::DrawVerticalCrossHair(-1, frame), std::out_of_range);
  EXPECT_THROW(tracking::DrawVerticalCrossHair(6, frame), std::out_of_range);
  EXPECT_THROW(tracking::DrawHorizontalCrossHair(-1, frame), std::out_of_range);
  EXPECT_THROW(tracking::DrawHorizontalCrossHair(4, frame), std::out_of_range);
  EXPECT_THROW(tracking::DrawVerticalCrossHair(0, empty), std::out_of_range);
  EXPECT_THROW(tracking::DrawHorizontalCrossHair(0, empty), std::out_of_range);
  EXPECT_NO_THROW(tracking::DrawVerticalCrossHair(5, frame));
  EXPECT_NO_THROW(tracking::DrawHorizontalCrossHair(3, frame));
}

// Rounding half away from zero, or by the thread's rounding mode, moves a line off its column.
TEST(RoundHalfEvenTest, TiesGoToEven) {
  const std::vector<std::pair<double, std::int32_t>> cases = {
      {10.5, 10},     {11.5, 12},     {0.5, 0},       {-0.5, 0}, {-1.5, -2},
      {2.4999999, 2}, {2.5000001, 3}, {1919.5, 1920}, {0, 0}};
  for (const auto& [value, rounded] : cases)
    EXPECT_EQ(tracking::RoundHalfEven(value), rounded) << value;
  EXPECT_THROW(tracking::RoundHalfEven(std::nan("")), std::out_of_range);
  EXPECT_THROW(tracking::RoundHalfEven(3e9), std::out_of_range);
}

// The frame handed on to the handler (and held by whoever else has it) must never change.
TEST(SpotAnalysisTest, TheIncomingFrameNeverChanges) {
  const ImageBuffer in = MakeFrame(12, 9, 30, {{3, 4, 220}, {8, 1, 90}});
  const ImageBuffer pristine = MakeFrame(12, 9, 30, {{3, 4, 220}, {8, 1, 90}});
  ImageBuffer out = in;

  const auto centre = tracking::FindSpot(out, 60);
  ASSERT_TRUE(centre);
  DrawAt(*centre, out);

  EXPECT_FALSE(out.SharesPixelsWith(in));
  for (std::uint32_t y = 0; y < 9; ++y)
    for (std::uint32_t x = 0; x < 12; ++x)
      ASSERT_EQ(in.GetGray(x, y), pristine.GetGray(x, y)) << x << "," << y;
  // Centre (5.5, 2.5): lines through column 6 and row 2, spot pixels white, the rest black.
  EXPECT_EQ(out.GetGray(6, 0), 255);
  EXPECT_EQ(out.GetGray(0, 2), 255);
  EXPECT_EQ(out.GetGray(3, 4), 255) << "spot pixel";
  EXPECT_EQ(out.GetGray(4, 4), 0);
}

// Rows are cut in blocks of 16 with a remainder: a pixel lost or counted twice at the seam, or a
// wrong column in either part, moves the centre or leaves a wrong pixel.
TEST(SpotAnalysisTest, BlocksAndRemainderAgreeWithPixelByPixel) {
  ImageBuffer frame(37, 4);
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 0; x < 37; ++x)
      frame.MutableRow(y)[x] = static_cast<std::uint8_t>((x * 41 + y * 97) % 256);
  const ImageBuffer original = frame;
  double count = 0, columns = 0, rows = 0;
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 0; x < 37; ++x)
      if (original.GetGray(x, y) > 140) {
        ++count;
        columns += x;
        rows += y;
      }

  const auto centre = tracking::FindSpot(frame, 140);

  ASSERT_TRUE(centre);
  EXPECT_DOUBLE_EQ(centre->x, columns / count);
  EXPECT_DOUBLE_EQ(centre->y, rows / count);
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 0; x < 37; ++x)
      EXPECT_EQ(frame.GetGray(x, y), original.GetGray(x, y) > 140 ? 255 : 0) << x << "," << y;
}

// 32-bit sums wrap on a large, nearly white frame and move the centre.
TEST(SpotAnalysisTest, LargeWhiteFrameGivesTheExactMiddle) {
  ImageBuffer frame(4000, 3000, 255);
  const auto centre = tracking::FindSpot(frame, 125);
  ASSERT_TRUE(centre);
  EXPECT_EQ(centre->x, 1999.5);
  EXPECT_EQ(centre->y, 1499.5);
}

} // namespace
