#pragma once
// The camera controls of a V4L2 device node. Every ioctl of the camera dialogs lives in
// V4l2Controls.cpp; everything above works against CameraControls.
#include "video/dialogs/CameraControls.h"

#include <memory>
#include <string>

namespace video::dialogs {

// Opens the node at devicePath ("/dev/video0") beside the running capture; nullptr when it can't
// be opened. The object closes the node when destroyed. Main thread.
std::unique_ptr<CameraControls> OpenV4l2Controls(const std::string& devicePath);

} // namespace video::dialogs
