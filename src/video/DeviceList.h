#pragma once
// The cameras that GStreamer's device monitor lists (class "Video/Source"), in a stable order and
// with names that tell apart cameras of the same make. Main thread.
#include "video/CaptureSource.h"

#include <gst/gst.h>
#include <memory>
#include <vector>

namespace video {

struct GstObjectUnref {
  void operator()(gpointer object) const { gst_object_unref(object); }
};
using DeviceRef = std::unique_ptr<GstDevice, GstObjectUnref>;

struct ListedDevice {
  CaptureDevice info;
  DeviceRef device;
};

// Orders devices by their node (/dev/video2 before /dev/video10; devices without a node last, in
// the monitor's order) and numbers repeated names: the first keeps its name, the next ones read
// "<name> (2)", "<name> (3)"... The pure part of ListVideoDevices, so that it is tested without
// cameras.
void OrderAndNameDevices(std::vector<CaptureDevice>& devices);

// The cameras present now, ordered and named as above. Initialises GStreamer when needed.
std::vector<ListedDevice> ListVideoDevices();

} // namespace video
