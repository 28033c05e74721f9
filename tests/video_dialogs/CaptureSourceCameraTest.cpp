#include "video/dialogs/CaptureSourceCamera.h"

#include "video/dialogs/CameraDialogs.h"
#include "video_dialogs/Fakes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

#include "common/TestCamera.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using namespace video::dialogs;

using TestCamera = test::CameraEnvironment;

// Catches the dialogs of a stopped source offered, or a test source (modes, no V4L2 node) offered
// more than its Format and Settings dialogs; and a Settings choice that doesn't reach the source.
TEST(CaptureSourceCamera, TestSourceOffersFormatAndSettingsOnly) {
  TestCamera description(
      "videotestsrc is-live=true ! video/x-raw,format=YUY2,width=160,height=120,framerate=30/1");
  video::CaptureSource source;
  source.SetStages({});
  CaptureSourceCamera camera(source);
  CameraDialogs dialogs(camera);
  EXPECT_TRUE(dialogs.AvailableVideoDialogs().Empty());

  source.Start();
  ASSERT_TRUE(source.IsCapturing());
  TVLDSCaptureDialogs expected;
  expected.Include(cdVideoFormat);
  expected.Include(cdVideoCapturePin);
  EXPECT_EQ(dialogs.AvailableVideoDialogs(), expected);
  const StreamMode mode{"YUY2", 160, 120, 30, 1};
  EXPECT_EQ(camera.CurrentMode(), mode);
  EXPECT_EQ(camera.VideoModes(), std::vector<StreamMode>{mode});

  int shown = 0;
  test::WhenModal([&](QDialog& dialog) {
    ++shown;
    EXPECT_EQ(dialog.findChild<QComboBox*>("rate")->currentText(), "30 fps");
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_TRUE(dialogs.ShowVideoDialog(cdVideoCapturePin));
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(source.IsCapturing());

  source.Stop();
  EXPECT_TRUE(dialogs.AvailableVideoDialogs().Empty());
}

// Catches a chosen name that doesn't become the source's device name.
TEST(CaptureSourceCamera, DeviceNameReachesTheSource) {
  video::CaptureSource source;
  CaptureSourceCamera camera(source);
  EXPECT_EQ(camera.DeviceName(), "Default");
  camera.SetDeviceName("None");
  EXPECT_EQ(source.DeviceName(), "None");
}

} // namespace
