#include "video/GrayScaleFilter.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace video {

namespace {

// 0.299 R + 0.587 G + 0.114 B rounded to nearest, halves up, in integers:
// level = floor((299 R + 587 G + 114 B + 500) / 1000), exact for every colour. The division is
// done as floor(floor(n / 8) / 125) (nested floor division), and m / 125 for m < 2^15 as
// (m * 33555) >> 22, exact over that range (checked over all 2^24 colours in the tests). The
// SIMD path below uses the same steps, so both give the same level.
constexpr std::uint32_t kRedWeight = 299;
constexpr std::uint32_t kGreenWeight = 587;
constexpr std::uint32_t kBlueWeight = 114;
constexpr std::uint32_t kBy125 = 33555; // ceil(2^22 / 125)

inline std::uint8_t Luma(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  const std::uint32_t eighths =
      (kRedWeight * red + kGreenWeight * green + kBlueWeight * blue + 500) >> 3;
  return static_cast<std::uint8_t>((eighths * kBy125) >> 22);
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

// Colour rows with `bytes` per pixel and red, green, blue at the given byte offsets.
template <int bytes, int red, int green, int blue>
void ConvertColourRow(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width) {
  for (std::uint32_t x = 0; x < width; ++x, in += bytes)
    out[x] = Luma(in[red], in[green], in[blue]);
}

#if defined(__SSE2__)
// Four-byte pixels, 16 at a time with SSE2 (part of every x86-64 processor). Neither a library we
// use nor the compiler at our optimisation level gives an exact BT.601 conversion this fast: the
// plain loop stays scalar, and auto-vectorised 32-bit products are slower still on SSE2. Here
// pmaddwd forms the weighted sums exactly, and the division by 1000 runs on 16-bit lanes.
template <int red, int green, int blue>
void ConvertWordRow(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width) {
  static_assert(red + green + blue == 3, "three of the four bytes are colour");
  std::int16_t weights[4] = {0, 0, 0, 0};
  weights[red] = kRedWeight;
  weights[green] = kGreenWeight;
  weights[blue] = kBlueWeight;
  const __m128i weight = _mm_setr_epi16(weights[0], weights[1], weights[2], weights[3], weights[0],
                                        weights[1], weights[2], weights[3]);
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi32(500);
  const __m128i by125 = _mm_set1_epi16(static_cast<std::int16_t>(kBy125));

  // Four pixels to their four sums n = 299 R + 587 G + 114 B + 500 (32-bit lanes), then n / 8.
  auto eighths = [&](const std::uint8_t* pixels) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i low = _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weight);
    const __m128i high = _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weight);
    // Each pixel gave two partial sums in adjacent lanes: add the even lanes to the odd ones.
    const __m128 lowF = _mm_castsi128_ps(low);
    const __m128 highF = _mm_castsi128_ps(high);
    const __m128i even = _mm_castps_si128(_mm_shuffle_ps(lowF, highF, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(lowF, highF, _MM_SHUFFLE(3, 1, 3, 1)));
    return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(even, odd), half), 3);
  };
  // Eight eighths (each below 2^15) to eight levels in 16-bit lanes: (m * 33555) >> 22.
  auto levels = [&](__m128i first, __m128i second) {
    const __m128i m = _mm_packs_epi32(first, second);
    return _mm_srli_epi16(_mm_mulhi_epu16(m, by125), 6);
  };

  std::uint32_t x = 0;
  for (; x + 16 <= width; x += 16, in += 64) {
    const __m128i a = levels(eighths(in), eighths(in + 16));
    const __m128i b = levels(eighths(in + 32), eighths(in + 48));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(a, b));
  }
  ConvertColourRow<4, red, green, blue>(in, out + x, width - x);
}
#else
template <int red, int green, int blue>
void ConvertWordRow(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width) {
  ConvertColourRow<4, red, green, blue>(in, out, width);
}
#endif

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
      ConvertWordRow<2, 1, 0>(in, row, width);
      break;
    case PixelFormat::RGBx:
      ConvertWordRow<0, 1, 2>(in, row, width);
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
