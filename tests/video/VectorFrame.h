#pragma once
// A gray camera frame held in memory, for feeding the frame queue without a camera. Every pixel
// carries `level`, so a test can tell frames apart by their first pixel.
#include "video/CapturedFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace test {

class VectorFrame : public video::CapturedFrame {
public:
  VectorFrame(std::uint32_t width, std::uint32_t height, std::uint8_t level)
      : width_(width), height_(height), pixels_(std::size_t{width} * height, level) {}

  video::RawFrame View() const override {
    video::RawFrame frame;
    frame.format = video::PixelFormat::GRAY8;
    frame.width = width_;
    frame.height = height_;
    frame.planes[0] = pixels_.data();
    frame.strides[0] = width_;
    frame.lumaRange = video::LumaRange::Full;
    return frame;
  }

  static std::unique_ptr<video::CapturedFrame> Make(std::uint8_t level) {
    return std::make_unique<VectorFrame>(8, 4, level);
  }

private:
  std::uint32_t width_, height_;
  std::vector<std::uint8_t> pixels_;
};

} // namespace test
