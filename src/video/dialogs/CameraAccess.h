#pragma once
// What the device chooser and the camera dialogs need of the capture source: its device name and
// the listed devices, whether a device is open and where its V4L2 node is, and the video modes it
// offers. CaptureSourceCamera adapts the program's capture source; tests use fakes.
//
// Every function runs on the main thread, the capture source's own.
#include <optional>
#include <string>
#include <vector>

namespace video::dialogs {

// One way the camera can deliver frames: the format's GStreamer name ("YUY2", "image/jpeg"...),
// the frame size and the frame rate as a fraction.
struct StreamMode {
  std::string format;
  int width = 0;
  int height = 0;
  int fpsNum = 0;
  int fpsDen = 1;
  bool operator==(const StreamMode&) const = default;
};

class CameraAccess {
public:
  virtual ~CameraAccess() = default;

  // "Default", "None" or one of DeviceNames(). Setting it takes effect at the next start.
  virtual std::string DeviceName() const = 0;
  virtual void SetDeviceName(const std::string& name) = 0;
  // The cameras present now, by the names that SetDeviceName takes.
  virtual std::vector<std::string> DeviceNames() const = 0;

  // True while a device is open and delivering frames.
  virtual bool IsCapturing() const = 0;
  // The open device's V4L2 node ("/dev/video0"); "" when none is open or the source has none.
  virtual std::string OpenDevicePath() const = 0;

  // The modes of the open device (empty when none is open), the one in use, and a change of mode,
  // which restarts the capture with it (and throws platform::AppError when it can't).
  virtual std::vector<StreamMode> VideoModes() const = 0;
  virtual std::optional<StreamMode> CurrentMode() const = 0;
  virtual void SetVideoMode(const StreamMode& mode) = 0;
};

} // namespace video::dialogs
