#pragma once
// GStreamer is initialised once per process, on first use. Throws platform::AppError when
// GStreamer cannot start (its plugins are missing, for instance).
namespace video {
void EnsureGstInitialised();
}
