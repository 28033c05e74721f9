#pragma once
// One camera frame as the capture delivers it: a view of pixels that someone else owns, valid
// only during the call it is passed to. Nothing here copies or frees the pixels.
//
// Plane layout by format (strides in bytes from one row to the next of that plane):
// - BGRx, RGBx: plane 0, four bytes a pixel (the x byte is ignored);
// - RGB, BGR: plane 0, three bytes a pixel;
// - GRAY8: plane 0, one byte a pixel;
// - I420: plane 0 luma, planes 1 and 2 the quarter-size chroma planes;
// - NV12: plane 0 luma, plane 1 interleaved chroma;
// - YUY2: plane 0, luma in every second byte (Y0 U Y1 V).
// The gray filter uses only the luma plane of the last three; chroma planes may be given or not.
#include <array>
#include <cstddef>
#include <cstdint>

namespace video {

enum class PixelFormat { BGRx, RGBx, RGB, BGR, GRAY8, I420, NV12, YUY2 };

// How luma codes map to light: video range (16 black, 235 white; the usual camera default) or
// full range (0 to 255, as in JPEG-based cameras). Only the luma formats use it.
enum class LumaRange { Limited, Full };

struct RawFrame {
  PixelFormat format = PixelFormat::BGRx;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::array<const std::uint8_t*, 3> planes{};
  std::array<std::ptrdiff_t, 3> strides{};
  LumaRange lumaRange = LumaRange::Limited;
};

} // namespace video
