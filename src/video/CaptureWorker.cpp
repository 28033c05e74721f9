#include "video/CaptureWorker.h"

#include "tracking/ImageBuffer.h"
#include "video/GenericFilter.h"

namespace video {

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
