#include "video/GenericFilter.h"

namespace video {

std::optional<tracking::ImageBuffer>
GenericFilter::Process(const tracking::ImageBuffer& frame) const {
  tracking::ImageBuffer out = frame; // shares the pixels until the handler writes one
  bool sendOutputData = true;
  if (OnProcessData) {
    try {
      OnProcessData(frame, out, sendOutputData);
    } catch (...) {
      // The handler's error ends this frame only; the camera goes on with the next one.
      return std::nullopt;
    }
  }
  if (!sendOutputData)
    return std::nullopt;
  return out;
}

} // namespace video
