/*
 * Decides which camera dialogs the open device supports and shows them. The video-mode dialogs
 * depend on the modes that CameraAccess reports, and the control dialogs on the classes of the
 * controls opened from the device node. Each query opens those controls anew and releases them
 * when the returned pointer goes out of scope.
 */
#include "video/dialogs/CameraDialogs.h"

#include "video/dialogs/ControlsDialog.h"
#include "video/dialogs/V4l2Controls.h"
#include "video/dialogs/VideoModeDialog.h"

#include "platform/ui/ModalDialog.h"

#include <QApplication>

namespace video::dialogs {

CameraDialogs::CameraDialogs(CameraAccess& camera, ControlsOpener openControls)
    : camera_(camera),
      openControls_(openControls ? std::move(openControls) : ControlsOpener(OpenV4l2Controls)) {}

// No open device path means no controls, and the opener is not called.
std::unique_ptr<CameraControls> CameraDialogs::OpenControls() const {
  const std::string path = camera_.OpenDevicePath();
  return path.empty() ? nullptr : openControls_(path);
}

TVLDSCaptureDialogs CameraDialogs::AvailableVideoDialogs() const {
  TVLDSCaptureDialogs available;
  if (!camera_.IsCapturing())
    return available;
  if (!camera_.VideoModes().empty()) {
    available.Include(cdVideoFormat);
    available.Include(cdVideoCapturePin);
  }
  if (const auto controls = OpenControls()) {
    // One control of a class is enough to offer its dialog; controls of class Other offer none.
    for (const CameraControl& control : controls->List()) {
      if (control.controlClass == ControlClass::Image)
        available.Include(cdVideoCapture);
      else if (control.controlClass == ControlClass::Camera)
        available.Include(cdVideoSource);
    }
  }
  return available;
}

bool CameraDialogs::ShowVideoDialog(TVLDSCaptureDialog dialogType, QWidget* parent) {
  // Availability is checked again here, so a dialog is refused for a device that has closed or
  // lost its controls.
  if (!AvailableVideoDialogs().Contains(dialogType))
    return false;
  if (!parent)
    parent = QApplication::activeWindow();

  switch (dialogType) {
  case cdVideoFormat:
  case cdVideoCapturePin: {
    const std::optional<StreamMode> current = camera_.CurrentMode();
    VideoModeDialog dialog(camera_.VideoModes(), current, dialogType == cdVideoCapturePin,
                           dialogType == cdVideoFormat ? QObject::tr("Video Format")
                                                       : QObject::tr("Stream Settings"),
                           parent);
    if (platform::RunModal(dialog) == QDialog::Accepted) {
      // The same mode again needs no restart.
      const StreamMode chosen = dialog.Selected();
      // An empty current mode never equals the chosen one, so in that case the chosen mode is
      // always set.
      if (chosen != current)
        camera_.SetVideoMode(chosen);
    }
    // Returns true once the dialog has been shown, whether it was accepted or cancelled.
    return true;
  }
  case cdVideoCapture:
  case cdVideoSource: {
    const auto controls = OpenControls();
    if (!controls)
      return false;
    ControlsDialog dialog(
        *controls, dialogType == cdVideoCapture ? ControlClass::Image : ControlClass::Camera,
        dialogType == cdVideoCapture ? QObject::tr("Video Capture") : QObject::tr("Video Source"),
        parent);
    platform::RunModal(dialog);
    // The dialog applies changes as they are made, so its result is not needed here.
    return true;
  }
  case cdVideoDisplay:
  case cdTVTuner:
    break;
  }
  return false;
}

} // namespace video::dialogs
