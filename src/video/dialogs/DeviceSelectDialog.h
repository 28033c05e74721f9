#pragma once
// The device chooser: "None", "Default" and the cameras present, by name, with the current device
// name preselected. OK (or a double click) makes the chosen entry the device name; Cancel changes
// nothing.
//
// Main thread. The dialog doesn't own camera, which must outlive it.
#include "video/dialogs/CameraAccess.h"

#include <QDialog>

class QListWidget;

namespace video::dialogs {

class DeviceSelectDialog : public QDialog {
  Q_OBJECT
public:
  explicit DeviceSelectDialog(CameraAccess& camera, QWidget* parent = nullptr);

  QListWidget* List() const { return list_; }
  // The entry selected now; "" when none is.
  std::string Selected() const;

  void accept() override; // sets the device name to the selected entry

private:
  CameraAccess& camera_;
  QListWidget* list_ = nullptr;
};

// The capture component's chooser, under its own name: shows DeviceSelectDialog modally over
// parent (the active window when null). Returns true when OK set the device name.
bool ShowDeviceSelctDialog(CameraAccess& camera, QWidget* parent = nullptr);

} // namespace video::dialogs
