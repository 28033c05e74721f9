#include "video/DeviceList.h"

#include <gtest/gtest.h>

namespace {

// Two cameras of the same make must get names that differ (or the chooser could not tell them
// apart and Start would always open the first), and the order must follow the device nodes
// numerically, so "Default" is the lowest node.
TEST(DeviceList, OrdersByNodeAndNumbersRepeatedNames) {
  std::vector<video::CaptureDevice> devices = {
      {"USB Camera", "/dev/video10"}, {"Other", ""},
      {"USB Camera", "/dev/video2"},  {"USB Camera", ""},
      {"Laptop", "/dev/video0"},
  };
  video::OrderAndNameDevices(devices);
  const std::vector<video::CaptureDevice> expected = {
      {"Laptop", "/dev/video0"},
      {"USB Camera", "/dev/video2"},
      {"USB Camera (2)", "/dev/video10"},
      {"Other", ""},
      {"USB Camera (3)", ""},
  };
  ASSERT_EQ(devices.size(), expected.size());
  for (std::size_t i = 0; i < devices.size(); ++i) {
    EXPECT_EQ(devices[i].name, expected[i].name) << i;
    EXPECT_EQ(devices[i].devicePath, expected[i].devicePath) << i;
  }
}

} // namespace
