#pragma once
// The per-frame filter (the main window's VLGenericFilter1): hands every frame to the frame
// handler OnProcessData and says whether the frame goes on to the pane.
//
// Threads: OnProcessData is set on the main thread while the capture is stopped; Process runs on
// the capture worker, one frame at a time.
#include "tracking/ImageBuffer.h"

#include <functional>
#include <optional>

namespace video {

class GenericFilter {
public:
  // InBuffer is the incoming frame. OutBuffer starts as a shared copy of it (the first pixel write
  // gives it pixels of its own, so InBuffer never changes); SendOutputData starts true, and the
  // frame goes on only while it stays true.
  using ProcessDataHandler =
      std::function<void(const tracking::ImageBuffer& InBuffer, tracking::ImageBuffer& OutBuffer,
                         bool& SendOutputData)>;

  ProcessDataHandler OnProcessData;

  // Runs the handler on frame and returns the frame to send on, or nothing when the handler
  // cleared SendOutputData or raised an error. An error ends only this frame: it is not shown,
  // not reported, and the next frame is handled as usual. Without a handler the frame passes as it
  // is.
  std::optional<tracking::ImageBuffer> Process(const tracking::ImageBuffer& frame) const;
};

} // namespace video
