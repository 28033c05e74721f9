// The camera commands of the Tools menu: choosing the camera and opening its own dialogs.
#include "main_window/TfrmMain.h"
#include "platform/ui/GuardedCall.h"
#include "samples/SettingsFile.h"
#include "video/dialogs/DeviceSelectDialog.h"

#include <exception>

using video::dialogs::TVLDSCaptureDialog;

void TfrmMain::ConnectCameraHandlers() {
  platform::ConnectGuarded(ChooseCamera1, &QAction::triggered, this, &TfrmMain::ChooseCamera1Click);
  // The sub-menu's items are set anew each time it is about to open.
  platform::ConnectGuarded(AdjustCamera, &QMenu::aboutToShow, this, &TfrmMain::AdjustCameraClick);
  platform::ConnectGuarded(mmiFormat, &QAction::triggered, this, &TfrmMain::mmiFormatClick);
  platform::ConnectGuarded(mmiSource, &QAction::triggered, this, &TfrmMain::mmiSourceClick);
  platform::ConnectGuarded(mmiDisplay, &QAction::triggered, this, &TfrmMain::mmiDisplayClick);
  platform::ConnectGuarded(mmiCapture, &QAction::triggered, this, &TfrmMain::mmiCaptureClick);
  platform::ConnectGuarded(mmiSettings, &QAction::triggered, this, &TfrmMain::mmiSettingsClick);
}

void TfrmMain::ChooseCamera1Click() {
  VLDSCapture1.Stop();
  video::dialogs::ShowDeviceSelctDialog(fCameraAccess, this);
  // The name the capture now holds, not the entry that was clicked: after Cancel it is the
  // unchanged name. A settings file that cannot be written must not leave the video stopped for
  // the rest of the run, so the capture starts again first and the error is shown after. When
  // the start fails too, the user sees both, in the order they happened.
  std::exception_ptr writeError;
  try {
    SaveCameraName(VLDSCapture1.DeviceName());
  } catch (...) {
    writeError = std::current_exception();
  }
  try {
    VLDSCapture1.Start();
  } catch (...) {
    if (writeError)
      platform::RunGuarded([&writeError] { std::rethrow_exception(writeError); });
    throw;
  }
  if (writeError)
    std::rethrow_exception(writeError);
}

void TfrmMain::AdjustCameraClick() {
  const auto available = fCameraDialogs.AvailableVideoDialogs();
  mmiFormat->setEnabled(available.Contains(video::dialogs::cdVideoFormat));
  mmiSource->setEnabled(available.Contains(video::dialogs::cdVideoSource));
  mmiDisplay->setEnabled(available.Contains(video::dialogs::cdVideoDisplay));
  mmiCapture->setEnabled(available.Contains(video::dialogs::cdVideoCapture));
  mmiSettings->setEnabled(available.Contains(video::dialogs::cdVideoCapturePin));
}

void TfrmMain::mmiFormatClick() {
  fCameraDialogs.ShowVideoDialog(video::dialogs::cdVideoFormat, this);
}

void TfrmMain::mmiSourceClick() {
  fCameraDialogs.ShowVideoDialog(video::dialogs::cdVideoSource, this);
}

void TfrmMain::mmiDisplayClick() {
  fCameraDialogs.ShowVideoDialog(video::dialogs::cdVideoDisplay, this);
}

void TfrmMain::mmiCaptureClick() {
  fCameraDialogs.ShowVideoDialog(video::dialogs::cdVideoCapture, this);
}

void TfrmMain::mmiSettingsClick() {
  fCameraDialogs.ShowVideoDialog(video::dialogs::cdVideoCapturePin, this);
}
