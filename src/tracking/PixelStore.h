#pragma once
// The pixels behind one or more ImageBuffers: a block of bytes with an atomic count of its
// holders. When the last holder lets go the store goes back to a small process-wide pool, from
// which the next frame of the same size takes it again, so steady streaming allocates nothing.
//
// Any thread may acquire and release stores; the pool is locked only for those two steps.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tracking {

class PixelStore {
public:
  // A store of at least `bytes` bytes, held once by the caller; contents unspecified.
  static PixelStore* Acquire(std::size_t bytes);

  void AddHolder() { holders_.fetch_add(1, std::memory_order_relaxed); }
  // Lets go of one hold; the last one returns the store to the pool.
  void Release();
  // Acquire order: once another holder has let go, its reads of the pixels happen before any
  // write the remaining holder makes after seeing it was the only one.
  bool IsShared() const { return holders_.load(std::memory_order_acquire) > 1; }

  std::uint8_t* Data() { return data_.get(); }
  std::size_t Capacity() const { return capacity_; }

private:
  friend class PixelStorePool;
  explicit PixelStore(std::size_t bytes);

  std::atomic<std::uint32_t> holders_{1};
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t capacity_;
};

} // namespace tracking
