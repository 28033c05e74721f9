/*
 * Starts GStreamer at most once per process, with no command-line arguments. The failure message
 * is kept, so every later call throws the same error instead of retrying.
 */
#include "video/GstInit.h"

#include "platform/AppError.h"

#include <gst/gst.h>
#include <mutex>
#include <string>

namespace video {

void EnsureGstInitialised() {
  static std::once_flag once;
  static std::string failure;
  std::call_once(once, [] {
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
      failure = std::string("Can't start GStreamer. ") + (error ? error->message : "");
      g_clear_error(&error);
    }
  });
  if (!failure.empty())
    throw platform::AppError(failure);
}

} // namespace video
