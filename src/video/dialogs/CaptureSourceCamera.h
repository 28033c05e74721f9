#pragma once
// The program's capture source (the main window's VLDSCapture1) as the device chooser and the
// camera dialogs see it. Main thread, like the source; the source must outlive the adapter.
#include "video/CaptureSource.h"
#include "video/dialogs/CameraAccess.h"

namespace video::dialogs {

class CaptureSourceCamera final : public CameraAccess {
public:
  explicit CaptureSourceCamera(video::CaptureSource& source) : source_(source) {}

  std::string DeviceName() const override;
  void SetDeviceName(const std::string& name) override;
  std::vector<std::string> DeviceNames() const override;
  bool IsCapturing() const override;
  std::string OpenDevicePath() const override;
  std::vector<StreamMode> VideoModes() const override;
  std::optional<StreamMode> CurrentMode() const override;
  void SetVideoMode(const StreamMode& mode) override;

private:
  video::CaptureSource& source_;
};

} // namespace video::dialogs
