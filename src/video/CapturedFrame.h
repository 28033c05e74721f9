#pragma once
// One camera frame waiting in the frame queue. It owns (or keeps alive) the pixel memory that its
// view points at, so the view stays valid for as long as the object lives, on any thread.
#include "video/RawFrame.h"

namespace video {

class CapturedFrame {
public:
  virtual ~CapturedFrame() = default;
  // The pixels; valid while this object lives. Called on the capture worker.
  virtual RawFrame View() const = 0;
};

} // namespace video
