#include "video/dialogs/ControlsDialog.h"

#include "common/test_support.h"
#include "video_dialogs/Fakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

using namespace video::dialogs;

enum : std::uint32_t {
  kBrightness = 1,
  kAutoWhite,
  kPowerLine,
  kGain,
  kExposureAuto,
  kExposure,
  kFocus,
  kReset
};

// A webcam's usual controls: image controls (brightness, white balance, power line, gain) and
// camera controls (exposure mode, exposure, focus), with exposure ruled by its automatic mode.
class ControlsDialogTest : public ::testing::Test {
protected:
  ControlsDialogTest() {
    Add(kBrightness, "Brightness", ControlKind::Integer, ControlClass::Image, -64, 64, 4, 8);
    Add(kAutoWhite, "White Balance, Automatic", ControlKind::Boolean, ControlClass::Image, 0, 1, 1,
        1);
    CameraControl& menu =
        Add(kPowerLine, "Power Line Frequency", ControlKind::Menu, ControlClass::Image, 0, 2, 1, 2);
    menu.entries = {{0, "Disabled"}, {1, "50 Hz"}, {2, "60 Hz"}};
    Add(kGain, "Gain", ControlKind::Integer, ControlClass::Image, 0, 100, 1, 50).readOnly = true;
    Add(kReset, "Reset", ControlKind::Button, ControlClass::Image, 0, 0, 1, 0).writeOnly = true;
    CameraControl& mode =
        Add(kExposureAuto, "Auto Exposure", ControlKind::Menu, ControlClass::Camera, 1, 3, 1, 3);
    mode.entries = {{1, "Manual Mode"}, {3, "Aperture Priority Mode"}};
    Add(kExposure, "Exposure Time, Absolute", ControlKind::Integer, ControlClass::Camera, 3, 2047,
        1, 250)
        .inactive = true;
    Add(kFocus, "Focus", ControlKind::Integer, ControlClass::Other, 0, 255, 5, 0);
    // As the driver does: manual exposure makes the exposure time count.
    device.afterSet = [](test::FakeControls& d) {
      d.controls[kExposure].inactive = d.values[kExposureAuto] != 1;
    };
  }

  CameraControl& Add(std::uint32_t id, const char* name, ControlKind kind, ControlClass c,
                     std::int32_t min, std::int32_t max, std::int32_t step, std::int32_t value) {
    CameraControl control;
    control.id = id;
    control.name = name;
    control.kind = kind;
    control.controlClass = c;
    control.minimum = min;
    control.maximum = max;
    control.step = step;
    device.Add(control, value);
    return device.controls[id];
  }

  test::FakeControls device;
};

// Catches a control shown with the wrong widget, range, step or value, or in the wrong dialog.
TEST_F(ControlsDialogTest, ShowsTheClassControlsWithRangesAndValues) {
  ControlsDialog dialog(device, ControlClass::Image, "Video Capture");

  auto* brightness = dialog.findChild<QSlider*>("Brightness");
  ASSERT_NE(brightness, nullptr);
  EXPECT_EQ(brightness->minimum(), -64);
  EXPECT_EQ(brightness->maximum(), 64);
  EXPECT_EQ(brightness->singleStep(), 4);
  EXPECT_EQ(brightness->value(), 8);
  EXPECT_TRUE(brightness->isEnabled());

  auto* white = dialog.findChild<QCheckBox*>("White Balance, Automatic");
  ASSERT_NE(white, nullptr);
  EXPECT_TRUE(white->isChecked());

  auto* power = dialog.findChild<QComboBox*>("Power Line Frequency");
  ASSERT_NE(power, nullptr);
  EXPECT_EQ(power->count(), 3);
  EXPECT_EQ(power->currentText(), "60 Hz");

  auto* gain = dialog.findChild<QSlider*>("Gain");
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->value(), 50);
  EXPECT_FALSE(gain->isEnabled()); // read-only

  EXPECT_NE(dialog.findChild<QPushButton*>("Reset"), nullptr);
  EXPECT_EQ(dialog.findChild<QSlider*>("Focus"), nullptr);
  EXPECT_EQ(dialog.findChild<QComboBox*>("Auto Exposure"), nullptr);
  EXPECT_TRUE(device.writes.empty()); // showing the dialog changes nothing on the camera
}

// Catches a change held back until the dialog closes, or written off the driver's steps.
TEST_F(ControlsDialogTest, EachChangeReachesTheCameraAtOnce) {
  ControlsDialog dialog(device, ControlClass::Image, "Video Capture");
  auto* brightness = dialog.findChild<QSlider*>("Brightness");
  brightness->setValue(-17);
  ASSERT_EQ(device.writes.size(), 1u);
  EXPECT_EQ(device.writes.back(), std::make_pair(std::uint32_t(kBrightness), -16));
  EXPECT_EQ(brightness->value(), -16);

  dialog.findChild<QCheckBox*>("White Balance, Automatic")->setChecked(false);
  EXPECT_EQ(device.writes.back(), std::make_pair(std::uint32_t(kAutoWhite), 0));

  dialog.findChild<QComboBox*>("Power Line Frequency")->setCurrentIndex(1);
  EXPECT_EQ(device.writes.back(), std::make_pair(std::uint32_t(kPowerLine), 1));

  dialog.findChild<QPushButton*>("Reset")->click();
  EXPECT_EQ(device.writes.back(), std::make_pair(std::uint32_t(kReset), 1));
  EXPECT_EQ(device.writes.size(), 4u);
  EXPECT_EQ(device.values[kBrightness], -16);
}

// Catches a control left greyed out after the mode that ruled it was switched off.
TEST_F(ControlsDialogTest, AutomaticModeOffEnablesTheControlItRuled) {
  ControlsDialog dialog(device, ControlClass::Camera, "Video Source");
  auto* exposure = dialog.findChild<QSlider*>("Exposure Time, Absolute");
  ASSERT_NE(exposure, nullptr);
  EXPECT_FALSE(exposure->isEnabled());
  auto* mode = dialog.findChild<QComboBox*>("Auto Exposure");
  EXPECT_EQ(mode->currentText(), "Aperture Priority Mode");
  mode->setCurrentIndex(mode->findText("Manual Mode"));
  EXPECT_EQ(device.values[kExposureAuto], 1);
  EXPECT_TRUE(exposure->isEnabled());
}

// Catches a refused change that is silently lost or leaves the slider showing a value the camera
// doesn't hold.
TEST_F(ControlsDialogTest, RefusedChangeShowsTheErrorAndTheCameraValue) {
  test::BoxRecorder boxes;
  device.refused = kBrightness;
  ControlsDialog dialog(device, ControlClass::Image, "Video Capture");
  auto* brightness = dialog.findChild<QSlider*>("Brightness");
  brightness->setValue(40);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].kind, platform::BoxKind::Error);
  EXPECT_EQ(boxes.Seen()[0].text, "Can't set the camera's Brightness.");
  EXPECT_EQ(brightness->value(), 8);
}

} // namespace
