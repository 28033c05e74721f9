#include "video/VideoModeCaps.h"
#include "video/GstInit.h"

#include <gtest/gtest.h>

namespace {

// The format dialog lists what the camera offers: lists must be spread out into single modes,
// and what cannot be chosen from a list (ranges, codecs we do not decode) must be left out.
TEST(VideoModeCaps, FlattensListsAndLeavesOutRangesAndCodecs) {
  video::EnsureGstInitialised();
  GstCaps* caps = gst_caps_from_string(
      "video/x-raw,format={YUY2,NV12},width=640,height=480,framerate={30/1,15/1}; "
      "image/jpeg,width=1280,height=720,framerate=30/1; "
      "video/x-raw,format=YUY2,width=[1,100],height=[1,100],framerate=30/1; "
      "video/x-h264,width=640,height=480,framerate=30/1; "
      "video/x-raw,format=YUY2,width=640,height=480,framerate=30/1");
  ASSERT_NE(caps, nullptr);
  const std::vector<video::VideoMode> expected = {
      {"YUY2", 640, 480, 30, 1}, {"YUY2", 640, 480, 15, 1},        {"NV12", 640, 480, 30, 1},
      {"NV12", 640, 480, 15, 1}, {"image/jpeg", 1280, 720, 30, 1},
  };
  EXPECT_EQ(video::ModesFromCaps(caps), expected);
  gst_caps_unref(caps);
}

// The mode asked for must be the mode the caps say, for raw and for JPEG frames alike.
TEST(VideoModeCaps, CapsForModeRoundTrips) {
  video::EnsureGstInitialised();
  for (const video::VideoMode& mode : {video::VideoMode{"YUY2", 1920, 1080, 30000, 1001},
                                       video::VideoMode{"image/jpeg", 320, 240, 5, 1}}) {
    GstCaps* caps = video::CapsForMode(mode);
    EXPECT_TRUE(gst_caps_is_fixed(caps));
    EXPECT_EQ(video::ModeFromFixedCaps(caps), mode) << mode.format;
    gst_caps_unref(caps);
  }
}

} // namespace
