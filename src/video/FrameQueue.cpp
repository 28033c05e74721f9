/*
 * A bounded queue under one mutex: Push adds at the back unless the queue is closed or full, Pop
 * waits on the condition variable for a frame or for Close, and Open lets frames in again.
 */
#include "video/FrameQueue.h"

namespace video {

FrameQueue::FrameQueue(std::size_t capacity) : capacity_(capacity) {}

bool FrameQueue::Push(std::unique_ptr<CapturedFrame> frame) {
  {
    std::lock_guard lock(mutex_);
    if (closed_)
      return false; // frame is released below, outside the lock
    // With capacity 120 and 120 waiting, the arriving frame is the one dropped; the waiting ones
    // stay.
    if (frames_.size() >= capacity_) {
      ++dropped_;
      return false;
    }
    frames_.push_back(std::move(frame));
  }
  // Notified after the lock is released, so the woken worker need not wait on it.
  ready_.notify_one();
  return true;
}

std::unique_ptr<CapturedFrame> FrameQueue::Pop() {
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [this] { return closed_ || !frames_.empty(); });
  if (closed_)
    return nullptr;
  auto frame = std::move(frames_.front());
  frames_.pop_front();
  return frame;
}

void FrameQueue::Close() {
  std::deque<std::unique_ptr<CapturedFrame>> discarded;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    discarded.swap(frames_);
  }
  ready_.notify_all();
  // discarded frames (and the camera buffers they hold) are released here, outside the lock
}

void FrameQueue::Open() {
  std::lock_guard lock(mutex_);
  closed_ = false;
}

std::size_t FrameQueue::Size() const {
  std::lock_guard lock(mutex_);
  return frames_.size();
}

std::uint64_t FrameQueue::DroppedCount() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

} // namespace video
