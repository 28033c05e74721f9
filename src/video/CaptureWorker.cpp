#include "video/CaptureWorker.h"

#include "tracking/ImageBuffer.h"
#include "video/GenericFilter.h"

#include <pthread.h>
#include <time.h>

namespace video {

namespace {

std::int64_t CpuClockNs(clockid_t clock) {
  timespec now{};
  if (clock_gettime(clock, &now) != 0)
    return 0;
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

} // namespace

CaptureWorker::CaptureWorker(FrameQueue& queue) : queue_(queue) {}

CaptureWorker::~CaptureWorker() {
  Stop();
}

void CaptureWorker::SetStages(FrameStages stages) {
  if (!IsRunning())
    stages_ = std::move(stages);
}

void CaptureWorker::Start() {
  if (IsRunning())
    return;
  queue_.Open();
  thread_ = std::thread([this] { Run(); });
}

void CaptureWorker::Stop() {
  if (!IsRunning())
    return;
  queue_.Close();
  thread_.join();
}

void CaptureWorker::Run() {
  while (auto frame = queue_.Pop()) {
    Carry(*frame);
    frame.reset(); // give the camera its buffer back before waiting for the next one
  }
  // Kept before the thread ends, since its clock goes with it.
  finishedCpuNs_ += CpuClockNs(CLOCK_THREAD_CPUTIME_ID);
}

std::chrono::nanoseconds CaptureWorker::CpuTime() const {
  std::int64_t total = finishedCpuNs_.load();
  // The handle is only touched here and in Start and Stop, all on the same thread.
  if (IsRunning()) {
    clockid_t clock{};
    if (pthread_getcpuclockid(const_cast<std::thread&>(thread_).native_handle(), &clock) == 0)
      total += CpuClockNs(clock);
  }
  return std::chrono::nanoseconds(total);
}

void CaptureWorker::Carry(const CapturedFrame& frame) {
  // An error anywhere in the chain ends this frame only; nothing on this thread may show it, and
  // the next frame is handled as usual.
  try {
    if (!stages_.toGray) {
      ++failed_;
      return;
    }
    stages_.toGray(frame.View(), gray_);
    if (stages_.adjust)
      stages_.adjust(gray_);
    std::optional<tracking::ImageBuffer> out;
    if (stages_.filter)
      out = stages_.filter->Process(gray_);
    else
      out = gray_;
    if (out && stages_.show)
      stages_.show(std::make_shared<const tracking::ImageBuffer>(std::move(*out)));
    ++handled_;
  } catch (...) {
    ++failed_;
  }
}

} // namespace video
