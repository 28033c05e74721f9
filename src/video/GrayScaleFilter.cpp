#include "video/GrayScaleFilter.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace video {

namespace {

// 0.299 R + 0.587 G + 0.114 B in 8.24 fixed point. The weights are the exact ones rounded to
// 2^-24, so the sum is within 2.3e-5 of the exact value, whose fraction is a multiple of 0.001;
// adding 0.5005 instead of 0.5 before the shift therefore rounds every input as the exact value
// rounded to nearest with halves up (checked over all 2^24 colours in the tests). The largest
// sum, 255 * (2^24 + 2) + 0.5005 * 2^24, still fits in 32 bits, which keeps the loop
// vectorisable.
constexpr std::uint32_t kRed = 5016388;      // 0.299 * 2^24
constexpr std::uint32_t kGreen = 9848227;    // 0.587 * 2^24
constexpr std::uint32_t kBlue = 1912603;     // 0.114 * 2^24
constexpr std::uint32_t kRounding = 8397005; // 0.5005 * 2^24

inline std::uint8_t Luma(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return static_cast<std::uint8_t>((kRed * red + kGreen * green + kBlue * blue + kRounding) >> 24);
}

// Video-range luma (16 black, 235 white) to gray 0..255, rounded to nearest, codes outside the
// range held at black or white.
constexpr std::array<std::uint8_t, 256> MakeVideoRangeTable() {
  std::array<std::uint8_t, 256> table{};
  for (int code = 0; code < 256; ++code) {
    const int level = code <= 16    ? 0
                      : code >= 235 ? 255
                                    : ((code - 16) * 255 * 2 + 219) / (2 * 219);
    table[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(level);
  }
  return table;
}
constexpr std::array<std::uint8_t, 256> kVideoRange = MakeVideoRangeTable();

// Colour rows with `bytes` per pixel and red, green, blue at the given offsets.
template <int bytes, int red, int green, int blue>
void ConvertColourRow(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width) {
  for (std::uint32_t x = 0; x < width; ++x, in += bytes)
    out[x] = Luma(in[red], in[green], in[blue]);
}

void CopyLumaRow(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width, std::size_t step,
                 bool videoRange) {
  if (videoRange) {
    for (std::uint32_t x = 0; x < width; ++x)
      out[x] = kVideoRange[in[x * step]];
  } else if (step == 1) {
    std::memcpy(out, in, width);
  } else {
    for (std::uint32_t x = 0; x < width; ++x)
      out[x] = in[x * step];
  }
}

std::size_t BytesPerPixel(PixelFormat format) {
  switch (format) {
  case PixelFormat::BGRx:
  case PixelFormat::RGBx:
    return 4;
  case PixelFormat::RGB:
  case PixelFormat::BGR:
    return 3;
  case PixelFormat::YUY2:
    return 2;
  case PixelFormat::GRAY8:
  case PixelFormat::I420:
  case PixelFormat::NV12:
    return 1;
  }
  throw std::invalid_argument("unknown pixel format");
}

} // namespace

std::uint8_t GrayScaleFilter::GrayOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return Luma(red, green, blue);
}

void GrayScaleFilter::Process(const RawFrame& frame, tracking::ImageBuffer& out) const {
  if (frame.width == 0 || frame.height == 0) {
    out.Reset(0, 0);
    return;
  }
  const std::size_t step = BytesPerPixel(frame.format);
  const std::uint8_t* plane = frame.planes[0];
  const std::ptrdiff_t stride = frame.strides[0];
  if (plane == nullptr || static_cast<std::size_t>(std::abs(stride)) < step * frame.width)
    throw std::invalid_argument("camera frame without pixels or with rows too short");

  out.Reset(frame.width, frame.height);
  std::uint8_t* target = out.MutableData(); // the store is ours after Reset: no copy
  const std::uint32_t width = frame.width;
  const bool videoRange = frame.lumaRange == LumaRange::Limited;
  for (std::uint32_t y = 0; y < frame.height; ++y) {
    const std::uint8_t* in = plane + static_cast<std::ptrdiff_t>(y) * stride;
    std::uint8_t* row = target + y * out.Stride();
    switch (frame.format) {
    case PixelFormat::BGRx:
      ConvertColourRow<4, 2, 1, 0>(in, row, width);
      break;
    case PixelFormat::RGBx:
      ConvertColourRow<4, 0, 1, 2>(in, row, width);
      break;
    case PixelFormat::RGB:
      ConvertColourRow<3, 0, 1, 2>(in, row, width);
      break;
    case PixelFormat::BGR:
      ConvertColourRow<3, 2, 1, 0>(in, row, width);
      break;
    case PixelFormat::GRAY8:
      std::memcpy(row, in, width);
      break;
    case PixelFormat::I420:
    case PixelFormat::NV12:
      CopyLumaRow(in, row, width, 1, videoRange);
      break;
    case PixelFormat::YUY2:
      CopyLumaRow(in, row, width, 2, videoRange);
      break;
    }
  }
}

} // namespace video
