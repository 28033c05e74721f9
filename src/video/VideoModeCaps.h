#pragma once
// Between GStreamer caps and the plain video modes that the camera dialogs show. Pure functions,
// any thread.
#include "video/CaptureSource.h"

#include <gst/gst.h>
#include <optional>
#include <vector>

namespace video {

// Every fixed combination of format, size and frame rate in caps, in the caps' order, without
// repeats. Raw video and JPEG are kept; other media types and ranges are left out (a range offers
// no list to choose from).
std::vector<VideoMode> ModesFromCaps(const GstCaps* caps);
// The mode of negotiated (fixed) caps; nothing when they are not video of a known kind.
std::optional<VideoMode> ModeFromFixedCaps(const GstCaps* caps);
// Caps that ask a source for exactly mode. The caller owns the result.
GstCaps* CapsForMode(const VideoMode& mode);

inline constexpr const char* kJpegFormat = "image/jpeg";

} // namespace video
