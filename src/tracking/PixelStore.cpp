#include "tracking/PixelStore.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace tracking {

// Free stores waiting for the next frame. A few are enough: the worker's gray buffer, the frame
// the pane still shows and the one on its way to it.
class PixelStorePool {
public:
  static constexpr std::size_t kMaxFree = 8;

  PixelStorePool() { free_.reserve(kMaxFree); }

  PixelStore* Take(std::size_t bytes) {
    std::vector<PixelStore*> outgrown;
    PixelStore* found = nullptr;
    {
      std::lock_guard lock(mutex_);
      // The smallest free store that fits, so one odd large frame does not take every store.
      auto best = free_.end();
      for (auto it = free_.begin(); it != free_.end(); ++it) {
        if ((*it)->capacity_ >= bytes
            && (best == free_.end() || (*it)->capacity_ < (*best)->capacity_))
          best = it;
      }
      if (best != free_.end()) {
        found = *best;
        free_.erase(best);
      } else {
        // Nothing fits: the frame size has grown, and the smaller stores will not fit again.
        auto small = std::stable_partition(
            free_.begin(), free_.end(), [bytes](PixelStore* s) { return s->capacity_ >= bytes; });
        outgrown.assign(small, free_.end());
        free_.erase(small, free_.end());
      }
    }
    for (PixelStore* s : outgrown)
      delete s;
    if (found != nullptr) {
      found->holders_.store(1, std::memory_order_relaxed);
      return found;
    }
    return new PixelStore(bytes);
  }

  void Give(PixelStore* store) {
    {
      std::lock_guard lock(mutex_);
      if (free_.size() < kMaxFree) {
        free_.push_back(store); // never allocates: the capacity is reserved
        return;
      }
    }
    delete store;
  }

private:
  std::mutex mutex_;
  std::vector<PixelStore*> free_;
};

namespace {

// Never destroyed: buffers let go during static destruction (a frame still held by a global or
// a thread shutting down) must still find the pool.
PixelStorePool& Pool() {
  static PixelStorePool* pool = new PixelStorePool;
  return *pool;
}

} // namespace

PixelStore::PixelStore(std::size_t bytes)
    : data_(std::make_unique_for_overwrite<std::uint8_t[]>(bytes)), capacity_(bytes) {}

PixelStore* PixelStore::Acquire(std::size_t bytes) {
  return Pool().Take(bytes);
}

void PixelStore::Release() {
  if (holders_.fetch_sub(1, std::memory_order_acq_rel) == 1)
    Pool().Give(this);
}

} // namespace tracking
