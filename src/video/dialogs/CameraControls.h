#pragma once
// A camera's adjustable controls as its driver reports them (V4L2 on Linux: V4l2Controls), seen
// through an interface that tests can fake. Used on the main thread only; the object owns its
// handle on the device.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace video::dialogs {

enum class ControlKind { Integer, Boolean, Menu, Button };

// Image controls (brightness, contrast, saturation, gain, white balance...) belong to the
// "Capture" dialog, camera controls (exposure, focus, zoom...) to the "Source" dialog.
enum class ControlClass { Image, Camera, Other };

struct MenuEntry {
  std::int32_t value; // what Set takes to choose this entry
  std::string name;
};

struct CameraControl {
  std::uint32_t id = 0;
  std::string name;
  ControlKind kind = ControlKind::Integer;
  ControlClass controlClass = ControlClass::Other;
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
  std::int32_t step = 1;
  std::int32_t defaultValue = 0;
  std::vector<MenuEntry> entries; // menus only, in the driver's order
  bool readOnly = false;          // shown, not changeable
  bool inactive = false;          // has no effect now (an automatic mode rules it)
  bool writeOnly = false;         // has no value to read (buttons)
};

class CameraControls {
public:
  virtual ~CameraControls() = default;

  // Every control the device offers now, with its present flags.
  virtual std::vector<CameraControl> List() = 0;
  // The control's present value; nothing when the device doesn't give it.
  virtual std::optional<std::int32_t> Get(std::uint32_t id) = 0;
  // Applies value at once. Throws platform::AppError naming the control when the device refuses.
  virtual void Set(std::uint32_t id, std::int32_t value) = 0;
};

} // namespace video::dialogs
