#pragma once
// A camera frame as GStreamer's appsink delivers it: keeps the sample (and so the camera's buffer)
// alive while it waits in the frame queue, and maps its pixels on first use, on the worker, so the
// streaming thread only takes a reference.
#include "video/CapturedFrame.h"

#include <gst/gst.h>
#include <gst/video/video.h>

namespace video {

class GstCapturedFrame : public CapturedFrame {
public:
  // Takes over the caller's reference to sample.
  explicit GstCapturedFrame(GstSample* sample) : sample_(sample) {}
  ~GstCapturedFrame() override;
  GstCapturedFrame(const GstCapturedFrame&) = delete;
  GstCapturedFrame& operator=(const GstCapturedFrame&) = delete;

  // Throws std::runtime_error when the sample has no video caps or cannot be mapped.
  RawFrame View() const override;

private:
  GstSample* sample_;
  mutable GstVideoFrame mapped_{};
  mutable bool isMapped_ = false;
};

} // namespace video
