#pragma once
// The capture's processing thread: takes frames from the frame queue, oldest first, and carries
// each one, synchronously and one at a time, through the chain: gray conversion, brightness, the
// per-frame filter and on to the pane. While it works on a frame, later frames wait in the queue.
//
// Threads: Start and Stop run on the thread that owns the capture (the main thread); the stages
// run on the worker's own thread. The worker does not own the queue or the stages.
#include "video/FrameQueue.h"

#include "tracking/ImageBuffer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace video {

class GenericFilter;

// The stages one frame passes through. Any stage may be empty: a missing gray stage drops every
// frame (there is nothing to pass on), the others are skipped. toGray fills the worker's own
// buffer, which it may reuse from frame to frame.
struct FrameStages {
  std::function<void(const RawFrame&, tracking::ImageBuffer&)> toGray;
  std::function<void(tracking::ImageBuffer&)> adjust;
  const GenericFilter* filter = nullptr;
  // Takes each frame that the filter sends on. Called on the worker; must not block on the
  // main thread.
  std::function<void(std::shared_ptr<const tracking::ImageBuffer>)> show;
};

class CaptureWorker {
public:
  explicit CaptureWorker(FrameQueue& queue);
  ~CaptureWorker(); // stops
  CaptureWorker(const CaptureWorker&) = delete;
  CaptureWorker& operator=(const CaptureWorker&) = delete;

  // Replaces the stages. Only while stopped.
  void SetStages(FrameStages stages);

  // Opens the queue and starts the thread. Nothing when running.
  void Start();
  // Closes the queue (the waiting frames are dropped), lets the frame in hand finish and joins the
  // thread: once Stop returns no stage runs until the next Start. Nothing when stopped.
  void Stop();
  bool IsRunning() const { return thread_.joinable(); }

  // Frames that reached the end of the chain (sent on or held back by the filter), and frames
  // that a stage's error ended, since the worker was made.
  std::uint64_t HandledCount() const { return handled_.load(); }
  std::uint64_t FailedCount() const { return failed_.load(); }
  // CPU time the worker's threads have used since the worker was made, the running one included.
  // On the thread that starts and stops the worker.
  std::chrono::nanoseconds CpuTime() const;

private:
  void Run();
  void Carry(const CapturedFrame& frame);

  FrameQueue& queue_;
  FrameStages stages_;
  tracking::ImageBuffer gray_; // worker thread only
  std::thread thread_;
  std::atomic<std::uint64_t> handled_{0};
  std::atomic<std::uint64_t> failed_{0};
  std::atomic<std::int64_t> finishedCpuNs_{0}; // threads that have ended
};

} // namespace video
