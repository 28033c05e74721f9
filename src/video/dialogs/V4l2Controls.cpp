/*
 * Implements CameraControls over an open V4L2 device descriptor. List walks every control with the
 * extended query, falling back to the older one, turns each supported control into a CameraControl
 * and records its name; Get and Set read and write one control by id. Set reports a refused value
 * as an AppError that names the control, so the name is known only after List has seen it. The
 * object owns the descriptor from OpenV4l2Controls and closes it when destroyed.
 */
#include "video/dialogs/V4l2Controls.h"

#include "platform/AppError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <map>
#include <sys/ioctl.h>
#include <unistd.h>

namespace video::dialogs {
namespace {

// Restarts an ioctl interrupted by a signal, so callers see -1 only for a real failure, with errno
// left from that failure.
int Ioctl(int fd, unsigned long request, void* arg) {
  int rc;
  do {
    rc = ioctl(fd, request, arg);
  } while (rc == -1 && errno == EINTR);
  return rc;
}

// The driver's names are fixed-size fields, not always terminated.
template <typename Char, size_t N> std::string Text(const Char (&chars)[N]) {
  const char* text = reinterpret_cast<const char*>(chars);
  // strnlen stops at N, so a name that fills the whole field without a terminator still gives N
  // characters.
  return std::string(text, strnlen(text, N));
}

ControlClass ClassOf(__u32 id) {
  // The class is taken from the id itself: user-class controls become Image, camera-class ones
  // Camera, and every other class Other.
  switch (V4L2_CTRL_ID2CLASS(id)) {
  case V4L2_CTRL_CLASS_USER:
    return ControlClass::Image;
  case V4L2_CTRL_CLASS_CAMERA:
    return ControlClass::Camera;
  default:
    return ControlClass::Other;
  }
}

// What the two query ioctls have in common; the extended one came later, so both are asked.
struct Query {
  __u32 id, type, flags;
  std::string name;
  long long minimum, maximum, step, defaultValue;
};

class V4l2Controls final : public CameraControls {
public:
  explicit V4l2Controls(int fd) : fd_(fd) {}
  ~V4l2Controls() override { close(fd_); }
  V4l2Controls(const V4l2Controls&) = delete;
  V4l2Controls& operator=(const V4l2Controls&) = delete;

  std::vector<CameraControl> List() override {
    std::vector<CameraControl> controls;
    for (const Query& q : QueryAll()) {
      if (auto control = FromQuery(q))
        controls.push_back(std::move(*control));
    }
    return controls;
  }

  std::optional<std::int32_t> Get(std::uint32_t id) override {
    v4l2_control control{};
    control.id = id;
    if (Ioctl(fd_, VIDIOC_G_CTRL, &control) == -1)
      return std::nullopt;
    return control.value;
  }

  void Set(std::uint32_t id, std::int32_t value) override {
    v4l2_control control{};
    control.id = id;
    control.value = value;
    if (Ioctl(fd_, VIDIOC_S_CTRL, &control) == -1) {
      const auto name = names_.find(id);
      throw platform::AppError("Can't set the camera's "
                               + (name != names_.end() ? name->second : std::string("control"))
                               + ": " + std::strerror(errno));
    }
  }

private:
  std::vector<Query> QueryAll() {
    std::vector<Query> all;
    v4l2_query_ext_ctrl ext{};
    ext.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    // Starting from the next-control flag asks for the first control; or-ing the flag into the
    // returned id asks for the one after it, until the driver fails past the end of the list.
    while (Ioctl(fd_, VIDIOC_QUERY_EXT_CTRL, &ext) == 0) {
      all.push_back({ext.id, ext.type, ext.flags, Text(ext.name), ext.minimum, ext.maximum,
                     static_cast<long long>(ext.step), ext.default_value});
      ext.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
    }
    // errno still holds the failure that ended the loop; only ENOTTY with nothing found means the
    // extended ioctl is unknown, so any other ending returns what was gathered.
    if (errno != ENOTTY || !all.empty())
      return all;
    // A driver older than the extended query.
    v4l2_queryctrl query{};
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    while (Ioctl(fd_, VIDIOC_QUERYCTRL, &query) == 0) {
      all.push_back({query.id, query.type, query.flags, Text(query.name), query.minimum,
                     query.maximum, query.step, query.default_value});
      query.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
    }
    return all;
  }

  std::optional<CameraControl> FromQuery(const Query& q) {
    // Disabled controls are dropped before their type is even looked at.
    if (q.flags & V4L2_CTRL_FLAG_DISABLED)
      return std::nullopt;
    CameraControl control;
    switch (q.type) {
    case V4L2_CTRL_TYPE_INTEGER:
      control.kind = ControlKind::Integer;
      break;
    case V4L2_CTRL_TYPE_BOOLEAN:
      control.kind = ControlKind::Boolean;
      break;
    case V4L2_CTRL_TYPE_MENU:
    case V4L2_CTRL_TYPE_INTEGER_MENU:
      control.kind = ControlKind::Menu;
      break;
    case V4L2_CTRL_TYPE_BUTTON:
      control.kind = ControlKind::Button;
      break;
    default:
      // 64-bit, string, bit-mask and compound controls don't fit VIDIOC_G_CTRL / VIDIOC_S_CTRL.
      return std::nullopt;
    }
    control.id = q.id;
    control.name = q.name;
    control.controlClass = ClassOf(q.id);
    control.minimum = static_cast<std::int32_t>(q.minimum);
    control.maximum = static_cast<std::int32_t>(q.maximum);
    // A step of 0 or less becomes 1, so every returned control has a positive step.
    control.step = q.step > 0 ? static_cast<std::int32_t>(q.step) : 1;
    control.defaultValue = static_cast<std::int32_t>(q.defaultValue);
    control.readOnly = q.flags & V4L2_CTRL_FLAG_READ_ONLY;
    // A control grabbed by a running stream counts as inactive, like one the driver has switched
    // off.
    control.inactive = q.flags & (V4L2_CTRL_FLAG_INACTIVE | V4L2_CTRL_FLAG_GRABBED);
    // Buttons have no value to read, so they are write-only whatever their flags say.
    control.writeOnly = (q.flags & V4L2_CTRL_FLAG_WRITE_ONLY) || q.type == V4L2_CTRL_TYPE_BUTTON;
    if (control.kind == ControlKind::Menu) {
      // Each index from minimum to maximum is queried, and indices the driver refuses are left
      // out: with minimum 0, maximum 3 and no entry 2, the menu lists values 0, 1 and 3.
      for (long long index = q.minimum; index <= q.maximum; ++index) {
        v4l2_querymenu item{};
        item.id = q.id;
        item.index = static_cast<__u32>(index);
        if (Ioctl(fd_, VIDIOC_QUERYMENU, &item) == -1)
          continue; // drivers leave gaps in their menus
        control.entries.push_back(
            {static_cast<std::int32_t>(index),
             q.type == V4L2_CTRL_TYPE_INTEGER_MENU ? std::to_string(item.value) : Text(item.name)});
      }
    }
    // Recorded here so that Set can name the control in its error; an id never listed falls back
    // to "control".
    names_[control.id] = control.name;
    return control;
  }

  int fd_;
  std::map<std::uint32_t, std::string> names_; // for the messages of Set
};

} // namespace

std::unique_ptr<CameraControls> OpenV4l2Controls(const std::string& devicePath) {
  if (devicePath.empty())
    return nullptr;
  // Opened non-blocking and closed on exec; an empty path and a failed open both give nullptr.
  const int fd = open(devicePath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd == -1)
    return nullptr;
  return std::make_unique<V4l2Controls>(fd);
}

} // namespace video::dialogs
