#pragma once
// Stand-ins for the capture source and a camera's controls, recording what the dialogs ask of
// them.
#include "platform/AppError.h"
#include "video/dialogs/CameraAccess.h"
#include "video/dialogs/CameraControls.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace test {

class FakeCamera : public video::dialogs::CameraAccess {
public:
  std::string deviceName = "Default";
  std::vector<std::string> devices;
  bool capturing = false;
  std::string devicePath;
  std::vector<video::dialogs::StreamMode> modes;
  std::optional<video::dialogs::StreamMode> current;
  std::vector<video::dialogs::StreamMode> modesSet;
  int nameSets = 0;

  std::string DeviceName() const override { return deviceName; }
  void SetDeviceName(const std::string& name) override {
    deviceName = name;
    ++nameSets;
  }
  std::vector<std::string> DeviceNames() const override { return devices; }
  bool IsCapturing() const override { return capturing; }
  std::string OpenDevicePath() const override { return devicePath; }
  std::vector<video::dialogs::StreamMode> VideoModes() const override { return modes; }
  std::optional<video::dialogs::StreamMode> CurrentMode() const override { return current; }
  void SetVideoMode(const video::dialogs::StreamMode& mode) override {
    modesSet.push_back(mode);
    current = mode;
  }
};

class FakeControls : public video::dialogs::CameraControls {
public:
  std::map<std::uint32_t, video::dialogs::CameraControl> controls;
  std::map<std::uint32_t, std::int32_t> values;
  std::vector<std::pair<std::uint32_t, std::int32_t>> writes;
  std::function<void(FakeControls&)> afterSet; // a driver's side effects
  std::uint32_t refused = 0;                   // a control whose writes fail

  void Add(video::dialogs::CameraControl control, std::int32_t value) {
    values[control.id] = value;
    controls[control.id] = std::move(control);
  }

  std::vector<video::dialogs::CameraControl> List() override {
    std::vector<video::dialogs::CameraControl> all;
    for (const auto& [id, control] : controls)
      all.push_back(control);
    return all;
  }
  std::optional<std::int32_t> Get(std::uint32_t id) override { return values.at(id); }
  void Set(std::uint32_t id, std::int32_t value) override {
    writes.emplace_back(id, value);
    if (id == refused)
      throw platform::AppError("Can't set the camera's " + controls.at(id).name);
    values[id] = value;
    if (afterSet)
      afterSet(*this);
  }
};

// Runs fn on the modal dialog once it is open (from the event loop that exec() runs). A dialog
// that fn leaves open is rejected, so a failing test never hangs.
inline void WhenModal(std::function<void(QDialog&)> fn) {
  QTimer::singleShot(0, [fn = std::move(fn)] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no modal dialog open";
      return;
    }
    fn(*dialog);
    if (dialog->isVisible())
      dialog->reject();
  });
}

// Counts the modal dialogs that open while it lives and closes each at once, so a test that
// expects none fails instead of waiting for a user.
class ModalWatch {
public:
  ModalWatch() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++shown_;
        dialog->reject();
      }
    });
    timer_.start();
  }
  int Shown() const { return shown_; }

private:
  QTimer timer_;
  int shown_ = 0;
};

} // namespace test
