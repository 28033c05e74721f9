#pragma once
// One gray frame as the frame handler sees it: an 8-bit gray plane, rows from the top (row 0 is
// the top row of the picture), columns from the left. Copies share their pixels until one of them
// writes: the first write gives the writer pixels of its own (copy on write), so a frame handed on
// never changes under its other holders, and a frame nobody writes is never copied.
//
// Threads: one ImageBuffer object is used by one thread at a time; copies of it may live on other
// threads, since shared pixels are never written. Pixel stores are recycled through a small pool
// so that a steady stream of frames of one size allocates nothing per frame.
#include <cstddef>
#include <cstdint>

namespace tracking {

class PixelStore;

// A 24-bit colour. The buffer holds gray only, so a colour whose three channels differ is refused.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

class ImageBuffer {
public:
  // An empty frame: no rows, no columns, no pixels.
  ImageBuffer() = default;
  // A frame of its own, every pixel at `level`.
  ImageBuffer(std::uint32_t width, std::uint32_t height, std::uint8_t level = 0);

  // Copies share the pixels; moves take them over.
  ImageBuffer(const ImageBuffer& other) noexcept;
  ImageBuffer& operator=(const ImageBuffer& other) noexcept;
  ImageBuffer(ImageBuffer&& other) noexcept;
  ImageBuffer& operator=(ImageBuffer&& other) noexcept;
  ~ImageBuffer();

  std::uint32_t Width() const { return width_; }
  std::uint32_t Height() const { return height_; }
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  // Bytes from the start of one row to the start of the next.
  std::size_t Stride() const { return width_; }

  // The gray level (0 to 255) of pixel (x, y). Throws std::out_of_range outside the frame.
  std::uint16_t GetGray(std::uint32_t x, std::uint32_t y) const;
  // Writes `colour` into pixel (x, y) only, after giving this buffer pixels of its own if they
  // were shared. Throws std::out_of_range outside the frame and std::invalid_argument for a
  // colour whose channels are not equal.
  void SetPixel(std::uint32_t x, std::uint32_t y, Rgb colour);

  // Read access to the rows, valid until this buffer is next written, reset or destroyed.
  // Null for an empty frame.
  const std::uint8_t* ConstData() const;
  const std::uint8_t* ConstRow(std::uint32_t y) const { return ConstData() + y * Stride(); }

  // Write access: first gives this buffer pixels of its own (copying the shared ones), then
  // returns them. Valid until this buffer is next copied, reset or destroyed.
  std::uint8_t* MutableData();
  std::uint8_t* MutableRow(std::uint32_t y) { return MutableData() + y * Stride(); }

  // Makes this a width x height frame with pixels of its own whose contents are unspecified.
  // Keeps its store when it holds it alone and it is large enough, else takes one from the pool.
  void Reset(std::uint32_t width, std::uint32_t height);

  // Whether another buffer holds the same pixels (for callers that want to avoid a copy).
  bool IsShared() const;
  bool SharesPixelsWith(const ImageBuffer& other) const {
    return store_ != nullptr && store_ == other.store_;
  }

private:
  void CheckInside(std::uint32_t x, std::uint32_t y) const;

  PixelStore* store_ = nullptr;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
};

} // namespace tracking
