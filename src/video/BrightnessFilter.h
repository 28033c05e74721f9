#pragma once
// The window's brightness filter (VLImageAdjust1): shifts every gray level of a frame by the
// brightness. The brightness is set on the main thread while frames flow and read once per frame
// on the capture worker, so every pixel of one frame gets the same shift.
#include "tracking/ImageBuffer.h"

#include <atomic>
#include <cstdint>

namespace video {

class BrightnessFilter {
public:
  // b from -1.0 to 1.0 (the slider position divided by 1000). Any thread.
  void SetBrightness(float b) { brightness_.store(b, std::memory_order_relaxed); }
  float Brightness() const { return brightness_.load(std::memory_order_relaxed); }

  // The shift for brightness b: b * 255, the product taken in double from the single-precision
  // b (where it is exact), rounded to nearest with ties to even. Throws std::out_of_range for a
  // b that is not a number.
  static std::int32_t ShiftFor(float b);

  // Adds the shift to every level of `frame`, holding the result to 0..255. With brightness 0,
  // or a shift of 0, the frame is left as it is and shared pixels are not copied. Capture worker.
  void Process(tracking::ImageBuffer& frame) const;

private:
  std::atomic<float> brightness_{0.0f};
};

} // namespace video
