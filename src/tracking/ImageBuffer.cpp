/*
 * Gives each frame a reference-counted pixel store: copies add a holder to the same store, moves
 * hand it over, and assignment or destruction releases it. Writes go through MutableData, which
 * first trades a shared store for a private copy; reads use ConstData and copy nothing.
 */
#include "tracking/ImageBuffer.h"

#include "tracking/PixelStore.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace tracking {

namespace {

// Both factors are widened first, so the product is taken in size_t rather than uint32_t: 70000 x
// 70000 would wrap in 32 bits.
std::size_t PlaneBytes(std::uint32_t width, std::uint32_t height) {
  return std::size_t{width} * std::size_t{height};
}

} // namespace

ImageBuffer::ImageBuffer(std::uint32_t width, std::uint32_t height, std::uint8_t level) {
  Reset(width, height);
  // Reset leaves store_ null for a zero-sized frame, so the fill is skipped then.
  if (store_ != nullptr)
    std::memset(store_->Data(), level, PlaneBytes(width_, height_));
}

ImageBuffer::ImageBuffer(const ImageBuffer& other) noexcept
    : store_(other.store_), width_(other.width_), height_(other.height_) {
  if (store_ != nullptr)
    store_->AddHolder();
}

ImageBuffer& ImageBuffer::operator=(const ImageBuffer& other) noexcept {
  if (this != &other) {
    // The temporary takes a holder on other's store. Moving it in releases ours, and its
    // destructor then finds a null store.
    ImageBuffer copy(other);
    *this = std::move(copy);
  }
  return *this;
}

ImageBuffer::ImageBuffer(ImageBuffer&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)), width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& other) noexcept {
  if (this != &other) {
    if (store_ != nullptr)
      store_->Release();
    store_ = std::exchange(other.store_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

ImageBuffer::~ImageBuffer() {
  if (store_ != nullptr)
    store_->Release();
}

void ImageBuffer::CheckInside(std::uint32_t x, std::uint32_t y) const {
  if (x >= width_ || y >= height_)
    throw std::out_of_range("pixel outside the frame");
}

std::uint16_t ImageBuffer::GetGray(std::uint32_t x, std::uint32_t y) const {
  CheckInside(x, y);
  return ConstRow(y)[x];
}

void ImageBuffer::SetPixel(std::uint32_t x, std::uint32_t y, Rgb colour) {
  // This is checked before the bounds, so a mixed colour throws invalid_argument even outside the
  // frame.
  if (colour.red != colour.green || colour.green != colour.blue)
    throw std::invalid_argument("a gray frame takes only colours with equal channels");
  CheckInside(x, y);
  MutableRow(y)[x] = colour.red;
}

const std::uint8_t* ImageBuffer::ConstData() const {
  return store_ != nullptr ? store_->Data() : nullptr;
}

std::uint8_t* ImageBuffer::MutableData() {
  if (store_ == nullptr)
    return nullptr;
  if (store_->IsShared()) {
    // The pixels are copied before the Release, so the old store stays alive while it is read, and
    // its other holders keep it unchanged.
    PixelStore* own = PixelStore::Acquire(PlaneBytes(width_, height_));
    std::memcpy(own->Data(), store_->Data(), PlaneBytes(width_, height_));
    store_->Release();
    store_ = own;
  }
  return store_->Data();
}

void ImageBuffer::Reset(std::uint32_t width, std::uint32_t height) {
  const std::size_t bytes = PlaneBytes(width, height);
  // A shared store is dropped even when it is large enough, because Reset promises pixels of this
  // buffer's own.
  if (store_ != nullptr && (bytes == 0 || store_->IsShared() || store_->Capacity() < bytes)) {
    store_->Release();
    store_ = nullptr;
  }
  if (bytes == 0) {
    width_ = height_ = 0;
    return;
  }
  if (store_ == nullptr)
    store_ = PixelStore::Acquire(bytes);
  width_ = width;
  height_ = height;
}

bool ImageBuffer::IsShared() const {
  return store_ != nullptr && store_->IsShared();
}

} // namespace tracking
