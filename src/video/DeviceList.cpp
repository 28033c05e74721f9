#include "video/DeviceList.h"

#include "video/GstInit.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace video {

namespace {

// Device nodes compare by length first, so that /dev/video2 comes before /dev/video10.
bool NodeBefore(const std::string& a, const std::string& b) {
  if (a.empty() != b.empty())
    return !a.empty();
  if (a.size() != b.size())
    return a.size() < b.size();
  return a < b;
}

std::string DevicePathOf(GstDevice* device) {
  GstStructure* props = gst_device_get_properties(device);
  if (!props)
    return {};
  std::string path;
  // v4l2 devices name their node "device.path"; PipeWire's name it "api.v4l2.path".
  for (const char* key : {"device.path", "api.v4l2.path"}) {
    const gchar* value = gst_structure_get_string(props, key);
    if (value && g_str_has_prefix(value, "/dev/")) {
      path = value;
      break;
    }
  }
  gst_structure_free(props);
  return path;
}

} // namespace

void OrderAndNameDevices(std::vector<CaptureDevice>& devices) {
  std::stable_sort(devices.begin(), devices.end(), [](const auto& a, const auto& b) {
    return NodeBefore(a.devicePath, b.devicePath);
  });
  std::map<std::string, int> seen;
  for (auto& device : devices) {
    const int n = ++seen[device.name];
    if (n > 1)
      device.name += " (" + std::to_string(n) + ")";
  }
}

std::vector<ListedDevice> ListVideoDevices() {
  EnsureGstInitialised();
  GstDeviceMonitor* monitor = gst_device_monitor_new();
  gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
  // Without start the monitor probes the hardware once, which is what a listing needs.
  GList* found = gst_device_monitor_get_devices(monitor);

  std::vector<ListedDevice> listed;
  for (GList* item = found; item; item = item->next) {
    auto* device = GST_DEVICE(item->data); // the list's reference passes to DeviceRef
    gchar* name = gst_device_get_display_name(device);
    listed.push_back({CaptureDevice{name ? name : "", DevicePathOf(device)}, DeviceRef(device)});
    g_free(name);
  }
  g_list_free(found);
  gst_object_unref(monitor);

  // Order and name the plain descriptions, then carry the devices along the same permutation.
  std::vector<CaptureDevice> infos;
  for (auto& entry : listed)
    infos.push_back(entry.info);
  std::vector<std::size_t> order(listed.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return NodeBefore(listed[a].info.devicePath, listed[b].info.devicePath);
  });
  OrderAndNameDevices(infos); // the same stable order as above
  std::vector<ListedDevice> result;
  for (std::size_t i = 0; i < order.size(); ++i)
    result.push_back({infos[i], std::move(listed[order[i]].device)});
  return result;
}

} // namespace video
