#pragma once
// The camera's own dialogs, offered as the capture component offers them: which ones the open
// device has, and showing one modally.
//
// Main thread. Holds references to camera, which must outlive it; opens the device's controls
// afresh for each question, so it never holds the device node between uses.
#include "video/dialogs/CameraAccess.h"
#include "video/dialogs/CameraControls.h"
#include "video/dialogs/TVLDSCaptureDialog.h"

#include <functional>
#include <memory>

class QWidget;

namespace video::dialogs {

class CameraDialogs {
public:
  // Opens the controls of the device node at a path; nullptr when it can't.
  using ControlsOpener = std::function<std::unique_ptr<CameraControls>(const std::string&)>;

  // openControls defaults to the V4L2 node itself; tests pass a fake.
  explicit CameraDialogs(CameraAccess& camera, ControlsOpener openControls = {});

  // Empty while no device is open. Otherwise cdVideoFormat and cdVideoCapturePin when the device
  // offers video modes, cdVideoCapture when its node has image controls, cdVideoSource when it
  // has camera controls. cdVideoDisplay and cdTVTuner never.
  TVLDSCaptureDialogs AvailableVideoDialogs() const;

  // Shows that dialog modally over parent (the active window when null) when it is available;
  // otherwise shows nothing and returns false. Format and Settings restart the capture with the
  // mode chosen by OK (a mode that can't start throws platform::AppError); Capture and Source
  // apply each change at once.
  bool ShowVideoDialog(TVLDSCaptureDialog dialogType, QWidget* parent = nullptr);

private:
  std::unique_ptr<CameraControls> OpenControls() const;

  CameraAccess& camera_;
  ControlsOpener openControls_;
};

} // namespace video::dialogs
