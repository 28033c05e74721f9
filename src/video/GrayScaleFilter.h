#pragma once
// The window's gray filter (VLGrayScale1): turns one camera frame into an 8-bit gray frame.
// Runs on the capture worker; stateless, so one filter may serve any thread.
#include "tracking/ImageBuffer.h"
#include "video/RawFrame.h"

#include <cstdint>

namespace video {

class GrayScaleFilter {
public:
  // Converts `frame` into `out`, reusing out's pixels when it holds them alone and they are large
  // enough (so a stream of frames of one size allocates nothing). An empty frame gives an empty
  // `out`. Throws std::invalid_argument for a frame whose planes are missing or whose rows are
  // shorter than its width needs.
  //
  // Colour (BGRx, RGBx, RGB, BGR): the BT.601 luma weights exactly, 0.299 R + 0.587 G + 0.114 B,
  // rounded to the nearest level, halves up. GRAY8 is copied. I420, NV12 and YUY2 carry BT.601
  // luma already: full-range luma is copied, video-range luma (16..235) is stretched to 0..255.
  void Process(const RawFrame& frame, tracking::ImageBuffer& out) const;

  // The gray level of one colour pixel, as Process computes it.
  static std::uint8_t GrayOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
};

} // namespace video
