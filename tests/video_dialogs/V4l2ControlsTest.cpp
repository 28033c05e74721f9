#include "video/dialogs/V4l2Controls.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace video::dialogs;

// Catches a missing node taken for a camera, and a node that isn't V4L2 (the ioctls fail with
// ENOTTY) looping or reporting controls.
TEST(V4l2Controls, NodesWithoutControlsOfferNone) {
  EXPECT_EQ(OpenV4l2Controls(""), nullptr);
  EXPECT_EQ(OpenV4l2Controls("/dev/no-such-video-node"), nullptr);
  const auto notACamera = OpenV4l2Controls("/dev/null");
  ASSERT_NE(notACamera, nullptr);
  EXPECT_TRUE(notACamera->List().empty());
  EXPECT_EQ(notACamera->Get(0x00980900), std::nullopt);
}

// Catches controls read with the wrong layout: names cut or run on, values outside the ranges
// the driver reports. Runs on the cameras of this machine, if any.
TEST(V4l2Controls, CamerasReportControlsWithinTheirRanges) {
  const QStringList nodes = QDir("/dev").entryList({"video*"}, QDir::System);
  if (nodes.isEmpty())
    GTEST_SKIP() << "no V4L2 device on this machine";
  for (const QString& node : nodes) {
    SCOPED_TRACE(node.toStdString());
    const auto controls = OpenV4l2Controls(("/dev/" + node).toStdString());
    if (!controls)
      continue;
    for (const CameraControl& control : controls->List()) {
      SCOPED_TRACE(control.name);
      EXPECT_FALSE(control.name.empty());
      EXPECT_LE(control.name.size(), 31u);
      EXPECT_LE(control.minimum, control.maximum);
      if (control.kind == ControlKind::Menu) {
        EXPECT_FALSE(control.entries.empty());
      }
      if (control.writeOnly || control.kind == ControlKind::Button)
        continue;
      if (const auto value = controls->Get(control.id)) {
        EXPECT_GE(*value, control.minimum);
        EXPECT_LE(*value, control.maximum);
      }
    }
  }
}

} // namespace
