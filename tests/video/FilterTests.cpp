#include "video/BrightnessFilter.h"
#include "video/GrayScaleFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tracking::ImageBuffer;
using video::PixelFormat;
using video::RawFrame;

// The brightness the slider sets: the position divided by 1000, in single precision.
float BrightnessAt(int position) {
  return static_cast<float>(position / 1000.0);
}

// A shift computed in single precision, rounded half away from zero or by truncation lands one
// level off at these positions.
TEST(BrightnessFilterTest, ShiftForSliderPositions) {
  const std::vector<std::pair<int, std::int32_t>> cases = {{-1000, -255}, {-100, -26}, {-1, 0},
                                                           {1, 0},        {2, 1},      {300, 77},
                                                           {500, 128},    {700, 178},  {1000, 255}};
  for (const auto& [position, shift] : cases)
    EXPECT_EQ(video::BrightnessFilter::ShiftFor(BrightnessAt(position)), shift) << position;
}

struct LevelCase {
  int position;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> levels; // before, after
};

// Levels must be held to 0..255: a wrapped sum turns a dark pixel white (or a bright one black)
// and invents a spot.
TEST(BrightnessFilterTest, ShiftsAndHoldsEveryLevel) {
  const std::vector<LevelCase> cases = {
      {-100, {{20, 0}, {100, 74}, {0, 0}, {255, 229}}},
      {-1000, {{0, 0}, {128, 0}, {255, 0}}},
      {1000, {{0, 255}, {128, 255}, {255, 255}}},
      {300, {{0, 77}, {178, 255}, {179, 255}, {100, 177}}},
  };
  video::BrightnessFilter filter;
  for (const LevelCase& c : cases) {
    // Long enough rows that both the 32-byte blocks and the remainder see every level.
    const auto width = static_cast<std::uint32_t>(c.levels.size() * 11);
    ImageBuffer frame(width, 2);
    for (std::uint32_t y = 0; y < 2; ++y)
      for (std::uint32_t x = 0; x < width; ++x)
        frame.MutableRow(y)[x] = c.levels[x % c.levels.size()].first;
    filter.SetBrightness(BrightnessAt(c.position));
    filter.Process(frame);
    for (std::uint32_t y = 0; y < 2; ++y)
      for (std::uint32_t x = 0; x < width; ++x)
        EXPECT_EQ(frame.GetGray(x, y), c.levels[x % c.levels.size()].second)
            << "position " << c.position << ", pixel " << x << "," << y;
  }
}

// Brightness 0 must pass the frame on untouched, without copying it; a non-zero brightness must
// not write into pixels another holder still shows.
TEST(BrightnessFilterTest, LeavesSharedPixelsAlone) {
  const ImageBuffer shown(8, 2, 100);
  ImageBuffer frame = shown;
  video::BrightnessFilter filter;
  filter.SetBrightness(0.0f);
  filter.Process(frame);
  EXPECT_TRUE(frame.SharesPixelsWith(shown));

  filter.SetBrightness(BrightnessAt(-100));
  EXPECT_EQ(filter.Brightness(), BrightnessAt(-100));
  filter.Process(frame);
  EXPECT_EQ(frame.GetGray(7, 1), 74);
  EXPECT_EQ(shown.GetGray(7, 1), 100);
}

// Fixed-point weights that are off by a hair give a level one off for some colours. Every one of
// the 2^24 colours must come out as 0.299 R + 0.587 G + 0.114 B rounded to nearest; where that
// value is an exact half (which the double sum cannot show), it rounds up.
TEST(GrayScaleFilterTest, Bt601WeightsForEveryColour) {
  const video::GrayScaleFilter filter;
  std::vector<std::uint8_t> bgrx(256 * 256 * 4);
  ImageBuffer gray;
  for (int red = 0; red < 256; ++red) {
    for (int green = 0; green < 256; ++green) {
      for (int blue = 0; blue < 256; ++blue) {
        std::uint8_t* p = &bgrx[static_cast<std::size_t>((green * 256 + blue) * 4)];
        p[0] = static_cast<std::uint8_t>(blue);
        p[1] = static_cast<std::uint8_t>(green);
        p[2] = static_cast<std::uint8_t>(red);
        p[3] = 0xAB; // the padding byte must not count
      }
    }
    RawFrame frame;
    frame.format = PixelFormat::BGRx;
    frame.width = 256;
    frame.height = 256;
    frame.planes[0] = bgrx.data();
    frame.strides[0] = 256 * 4;
    filter.Process(frame, gray);

    int wrong = 0;
    for (int green = 0; green < 256; ++green) {
      for (int blue = 0; blue < 256; ++blue) {
        const int thousandths = 299 * red + 587 * green + 114 * blue;
        const long expected = thousandths % 1000 == 500
                                  ? (thousandths + 500) / 1000
                                  : std::lround(0.299 * red + 0.587 * green + 0.114 * blue);
        if (gray.GetGray(static_cast<std::uint32_t>(blue), static_cast<std::uint32_t>(green))
            != expected) {
          ADD_FAILURE() << "R " << red << " G " << green << " B " << blue;
          if (++wrong > 5)
            return;
        }
      }
    }
  }
}

struct FormatCase {
  std::string name;
  PixelFormat format;
  std::vector<std::uint8_t> row; // three pixels: pure red, green, blue
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

class ChannelOrderTest : public testing::TestWithParam<FormatCase> {};

// Reading the channels in the wrong order swaps the red and blue weights.
TEST_P(ChannelOrderTest, PureColoursGetTheirWeights) {
  const FormatCase& c = GetParam();
  // Seven times red, green, blue: 21 pixels, one block of 16 and a remainder of 5.
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < 7; ++i)
    pixels.insert(pixels.end(), c.row.begin(), c.row.end());
  pixels.resize(pixels.size() + 5, 0xEE); // padding at the end of the row is not read
  pixels.insert(pixels.end(), pixels.begin(), pixels.end());
  RawFrame frame;
  frame.format = c.format;
  frame.width = 21;
  frame.height = 2;
  frame.planes[0] = pixels.data();
  frame.strides[0] = static_cast<std::ptrdiff_t>(pixels.size() / 2);
  ImageBuffer gray;
  video::GrayScaleFilter().Process(frame, gray);
  // 0.299 * 255 = 76.2, 0.587 * 255 = 149.7, 0.114 * 255 = 29.1
  const std::uint16_t expected[3] = {76, 150, 29};
  for (std::uint32_t y = 0; y < 2; ++y)
    for (std::uint32_t x = 0; x < 21; ++x)
      EXPECT_EQ(gray.GetGray(x, y), expected[x % 3]) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ChannelOrderTest,
    testing::Values(
        FormatCase{"BGRx", PixelFormat::BGRx, {0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9}},
        FormatCase{"RGBx", PixelFormat::RGBx, {255, 0, 0, 9, 0, 255, 0, 9, 0, 0, 255, 9}},
        FormatCase{"RGB", PixelFormat::RGB, {255, 0, 0, 0, 255, 0, 0, 0, 255}},
        FormatCase{"BGR", PixelFormat::BGR, {0, 0, 255, 0, 255, 0, 255, 0, 0}}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

struct LumaCase {
  std::string name;
  PixelFormat format;
  video::LumaRange range;
  std::size_t step; // bytes from one luma sample to the next
  std::vector<std::pair<std::uint8_t, std::uint8_t>> levels; // code, gray
};

// Gray from luma must grow with the light over the whole 0..255 range: video-range black (16)
// must be black and video-range white (235) white; full-range codes and GRAY8 are kept.
TEST(GrayScaleFilterTest, LumaFormatsGiveFullRangeGray) {
  const std::vector<LumaCase> cases = {
      {"Gray8", PixelFormat::GRAY8, video::LumaRange::Limited, 1, {{0, 0}, {16, 16}, {255, 255}}},
      {"I420Video",
       PixelFormat::I420,
       video::LumaRange::Limited,
       1,
       {{0, 0}, {16, 0}, {126, 128}, {235, 255}, {250, 255}}},
      {"NV12Full", PixelFormat::NV12, video::LumaRange::Full, 1, {{0, 0}, {16, 16}, {250, 250}}},
      {"YUY2Video",
       PixelFormat::YUY2,
       video::LumaRange::Limited,
       2,
       {{16, 0}, {235, 255}, {17, 1}}},
      {"YUY2Full", PixelFormat::YUY2, video::LumaRange::Full, 2, {{16, 16}, {235, 235}, {3, 3}}},
  };
  for (const LumaCase& c : cases) {
    std::vector<std::uint8_t> plane(c.levels.size() * c.step, 0x80); // chroma bytes in YUY2
    for (std::size_t i = 0; i < c.levels.size(); ++i)
      plane[i * c.step] = c.levels[i].first;
    RawFrame frame;
    frame.format = c.format;
    frame.lumaRange = c.range;
    frame.width = static_cast<std::uint32_t>(c.levels.size());
    frame.height = 1;
    frame.planes[0] = plane.data();
    frame.strides[0] = static_cast<std::ptrdiff_t>(plane.size());
    ImageBuffer gray;
    video::GrayScaleFilter().Process(frame, gray);
    for (std::size_t i = 0; i < c.levels.size(); ++i)
      EXPECT_EQ(gray.GetGray(static_cast<std::uint32_t>(i), 0), c.levels[i].second)
          << c.name << " code " << int(c.levels[i].first);
  }
}

// A frame the filter cannot read must be refused instead of read past its end; an empty frame
// gives an empty picture.
TEST(GrayScaleFilterTest, RefusesFramesItCannotRead) {
  std::vector<std::uint8_t> pixels(64, 0);
  RawFrame frame;
  frame.format = PixelFormat::BGRx;
  frame.width = 4;
  frame.height = 2;
  frame.strides[0] = 16;
  ImageBuffer gray;
  EXPECT_THROW(video::GrayScaleFilter().Process(frame, gray), std::invalid_argument);
  frame.planes[0] = pixels.data();
  frame.strides[0] = 15;
  EXPECT_THROW(video::GrayScaleFilter().Process(frame, gray), std::invalid_argument);
  frame.width = 0;
  video::GrayScaleFilter().Process(frame, gray);
  EXPECT_TRUE(gray.IsEmpty());
}

// A gray picture still held by the pane must not be overwritten by the next frame.
TEST(GrayScaleFilterTest, NextFrameLeavesTheShownOneAlone) {
  std::vector<std::uint8_t> pixels(4, 10);
  RawFrame frame;
  frame.format = PixelFormat::GRAY8;
  frame.width = 2;
  frame.height = 2;
  frame.planes[0] = pixels.data();
  frame.strides[0] = 2;
  ImageBuffer gray;
  video::GrayScaleFilter().Process(frame, gray);
  const ImageBuffer shown = gray;
  pixels.assign(4, 20);
  video::GrayScaleFilter().Process(frame, gray);
  EXPECT_EQ(gray.GetGray(1, 1), 20);
  EXPECT_EQ(shown.GetGray(1, 1), 10);
}

} // namespace
