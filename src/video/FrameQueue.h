#pragma once
// The frames that wait between the camera's streaming thread and the capture worker. At most
// Capacity() frames wait; a frame that arrives while the queue is full is dropped and counted, so a
// stalled worker costs frames, never memory.
//
// Thread-safe: Push runs on GStreamer's streaming thread and never blocks on the worker; Pop runs
// on the capture worker; Close, Open and Clear on the thread that starts and stops the capture.
#include "video/CapturedFrame.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace video {

class FrameQueue {
public:
  static constexpr std::size_t kDefaultCapacity = 120;

  explicit FrameQueue(std::size_t capacity = kDefaultCapacity);
  FrameQueue(const FrameQueue&) = delete;
  FrameQueue& operator=(const FrameQueue&) = delete;

  // Queues frame and returns true; returns false when the queue is full (the frame is dropped and
  // counted) or closed (the frame is discarded, not counted).
  bool Push(std::unique_ptr<CapturedFrame> frame);
  // Waits for the oldest frame and takes it. Returns null once the queue is closed.
  std::unique_ptr<CapturedFrame> Pop();

  // Closing discards the waiting frames and wakes every Pop, which returns null from then on.
  void Close();
  // Accepts frames again after Close.
  void Open();

  std::size_t Capacity() const { return capacity_; }
  std::size_t Size() const;
  // Frames dropped because the queue was full, since the queue was made.
  std::uint64_t DroppedCount() const;

private:
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::unique_ptr<CapturedFrame>> frames_;
  bool closed_ = false;
  std::uint64_t dropped_ = 0;
};

} // namespace video
