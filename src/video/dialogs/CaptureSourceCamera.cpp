/*
 * Adapts CaptureSource to CameraAccess by forwarding each call. It converts VideoMode to
 * StreamMode field by field in both directions and reduces the listed devices to their names, in
 * the source's order.
 */
#include "video/dialogs/CaptureSourceCamera.h"

namespace video::dialogs {
namespace {

StreamMode ToStream(const video::VideoMode& mode) {
  // Copies the same five fields in the same order that SetVideoMode uses, so a mode passes through
  // unchanged in both directions.
  return {mode.format, mode.width, mode.height, mode.fpsNum, mode.fpsDen};
}

} // namespace

std::string CaptureSourceCamera::DeviceName() const {
  return source_.DeviceName();
}

void CaptureSourceCamera::SetDeviceName(const std::string& name) {
  source_.SetDeviceName(name);
}

std::vector<std::string> CaptureSourceCamera::DeviceNames() const {
  std::vector<std::string> names;
  for (const video::CaptureDevice& device : source_.ListDevices())
    names.push_back(device.name);
  return names;
}

bool CaptureSourceCamera::IsCapturing() const {
  return source_.IsCapturing();
}

std::string CaptureSourceCamera::OpenDevicePath() const {
  return source_.OpenDevicePath();
}

std::vector<StreamMode> CaptureSourceCamera::VideoModes() const {
  std::vector<StreamMode> modes;
  for (const video::VideoMode& mode : source_.VideoModes())
    modes.push_back(ToStream(mode));
  return modes;
}

std::optional<StreamMode> CaptureSourceCamera::CurrentMode() const {
  const std::optional<video::VideoMode> mode = source_.CurrentMode();
  if (!mode)
    return std::nullopt;
  return ToStream(*mode);
}

void CaptureSourceCamera::SetVideoMode(const StreamMode& mode) {
  // The braced list relies on VideoMode declaring format, width, height, fpsNum and fpsDen in that
  // order, as ModesFromCaps also assumes.
  source_.SetVideoMode({mode.format, mode.width, mode.height, mode.fpsNum, mode.fpsDen});
}

} // namespace video::dialogs
