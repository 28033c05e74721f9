#include "video/dialogs/CameraDialogs.h"

#include "common/test_support.h"
#include "video/dialogs/DeviceSelectDialog.h"
#include "video_dialogs/Fakes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace video::dialogs;

CameraControl Control(std::uint32_t id, const char* name, ControlClass controlClass) {
  CameraControl control;
  control.id = id;
  control.name = name;
  control.controlClass = controlClass;
  control.maximum = 255;
  return control;
}

const std::vector<StreamMode> kModes = {
    {"YUY2", 640, 480, 30, 1},       {"YUY2", 640, 480, 15, 1},        {"YUY2", 1280, 720, 10, 1},
    {"image/jpeg", 640, 480, 30, 1}, {"image/jpeg", 1280, 720, 30, 1},
};

struct Device {
  bool capturing;
  const char* path;
  bool modes;
  bool nodeOpens;
  std::vector<ControlClass> classes;
};

// Builds the camera and the dialogs over it; the controls stay owned by the fixture, the
// dialogs get a fresh view of them each time they ask.
class CameraDialogsTest : public ::testing::Test {
protected:
  void Use(const Device& device) {
    camera.capturing = device.capturing;
    camera.devicePath = device.path;
    if (device.modes) {
      camera.modes = kModes;
      camera.current = kModes[0];
    }
    nodeOpens = device.nodeOpens;
    std::uint32_t id = 1;
    for (ControlClass c : device.classes)
      controls.Add(Control(id++, "Control", c), 0);
  }

  struct View : CameraControls {
    explicit View(test::FakeControls& inner) : inner(inner) {}
    std::vector<CameraControl> List() override { return inner.List(); }
    std::optional<std::int32_t> Get(std::uint32_t id) override { return inner.Get(id); }
    void Set(std::uint32_t id, std::int32_t value) override { inner.Set(id, value); }
    test::FakeControls& inner;
  };

  test::FakeCamera camera;
  test::FakeControls controls;
  bool nodeOpens = true;
  std::vector<std::string> openedPaths;
  CameraDialogs dialogs{camera, [this](const std::string& path) -> std::unique_ptr<CameraControls> {
                          openedPaths.push_back(path);
                          if (!nodeOpens)
                            return nullptr;
                          return std::make_unique<View>(controls);
                        }};
};

TVLDSCaptureDialogs Set(std::initializer_list<TVLDSCaptureDialog> members) {
  TVLDSCaptureDialogs set;
  for (auto member : members)
    set.Include(member);
  return set;
}

// Catches a menu item enabled for a dialog the open device doesn't have, or greyed out for one it
// has; Display and the TV tuner are never offered.
TEST_F(CameraDialogsTest, OffersExactlyTheDialogsOfTheOpenDevice) {
  const auto image = ControlClass::Image;
  const auto cam = ControlClass::Camera;
  const auto other = ControlClass::Other;
  const struct {
    const char* why;
    Device device;
    TVLDSCaptureDialogs expected;
  } cases[] = {
      {"no device open", {false, "/dev/video0", true, true, {image, cam}}, {}},
      {"test source",
       {true, "", true, true, {image, cam}},
       Set({cdVideoFormat, cdVideoCapturePin})},
      {"all",
       {true, "/dev/video0", true, true, {image, cam, other}},
       Set({cdVideoFormat, cdVideoSource, cdVideoCapture, cdVideoCapturePin})},
      {"image controls only",
       {true, "/dev/video0", true, true, {image}},
       Set({cdVideoFormat, cdVideoCapture, cdVideoCapturePin})},
      {"camera controls, no modes",
       {true, "/dev/video0", false, true, {cam, other}},
       Set({cdVideoSource})},
      {"node won't open",
       {true, "/dev/video0", true, false, {image, cam}},
       Set({cdVideoFormat, cdVideoCapturePin})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    camera = {};
    controls = {};
    Use(c.device);
    EXPECT_EQ(dialogs.AvailableVideoDialogs().Bits(), c.expected.Bits());
  }
}

// Catches a dialog shown (or a mode changed) for a type the device doesn't offer.
TEST_F(CameraDialogsTest, UnavailableDialogShowsNothing) {
  test::ModalWatch watch;
  Use({true, "", true, true, {}});
  for (auto type : {cdVideoSource, cdVideoDisplay, cdVideoCapture, cdTVTuner}) {
    SCOPED_TRACE(type);
    EXPECT_FALSE(dialogs.ShowVideoDialog(type));
  }
  Use({false, "", true, true, {}});
  EXPECT_FALSE(dialogs.ShowVideoDialog(cdVideoFormat));
  EXPECT_EQ(watch.Shown(), 0);
  EXPECT_TRUE(camera.modesSet.empty());
}

// Catches Settings that ignore the chosen rate or restart the capture on Cancel.
TEST_F(CameraDialogsTest, SettingsRestartTheCaptureWithTheChoiceOnOkOnly) {
  Use({true, "", true, true, {}});
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    test::WhenModal([&](QDialog& dialog) {
      auto* rates = dialog.findChild<QComboBox*>("rate");
      ASSERT_NE(rates, nullptr);
      EXPECT_EQ(rates->currentText(), "30 fps");
      rates->setCurrentIndex(rates->findText("15 fps"));
      dialog.findChild<QDialogButtonBox*>()
          ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
          ->click();
    });
    EXPECT_TRUE(dialogs.ShowVideoDialog(cdVideoCapturePin));
  }
  EXPECT_EQ(camera.modesSet, (std::vector<StreamMode>{{"YUY2", 640, 480, 15, 1}}));
}

// Catches the Format dialog offering a rate list or dropping the frame rate when the size changes.
TEST_F(CameraDialogsTest, FormatChangesFormatAndSize) {
  Use({true, "", true, true, {}});
  test::WhenModal([&](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QComboBox*>("rate"), nullptr);
    auto* formats = dialog.findChild<QComboBox*>("format");
    auto* sizes = dialog.findChild<QComboBox*>("size");
    formats->setCurrentIndex(formats->findText("image/jpeg"));
    EXPECT_EQ(sizes->currentText(), "640 x 480"); // kept across the change of format
    sizes->setCurrentIndex(sizes->findText("1280 x 720"));
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_TRUE(dialogs.ShowVideoDialog(cdVideoFormat));
  EXPECT_EQ(camera.modesSet, (std::vector<StreamMode>{{"image/jpeg", 1280, 720, 30, 1}}));
}

// Catches the Capture dialog showing the wrong class or opening a node other than the open one.
TEST_F(CameraDialogsTest, CaptureShowsTheImageControlsOfTheOpenNode) {
  Use({true, "/dev/video3", true, true, {ControlClass::Image, ControlClass::Camera}});
  int sliders = -1;
  test::WhenModal([&](QDialog& dialog) {
    sliders = static_cast<int>(dialog.findChildren<QSlider*>().size());
    dialog.reject();
  });
  EXPECT_TRUE(dialogs.ShowVideoDialog(cdVideoCapture));
  EXPECT_EQ(sliders, 1);
  ASSERT_FALSE(openedPaths.empty());
  EXPECT_EQ(openedPaths.back(), "/dev/video3");
}

// Catches a camera dialog or the device chooser after which no window is active, so that keys
// reach no window of the program where no window manager activates the one below, or after which
// the focus is not where it was.
TEST_F(CameraDialogsTest, EveryDialogGivesItsOpenerTheKeyboardBack) {
  Use({true, "/dev/video0", true, true, {ControlClass::Image, ControlClass::Camera}});
  const struct {
    const char* name;
    std::function<void(QWidget*)> show;
  } cases[] = {
      {"format", [this](QWidget* opener) { dialogs.ShowVideoDialog(cdVideoFormat, opener); }},
      {"source", [this](QWidget* opener) { dialogs.ShowVideoDialog(cdVideoSource, opener); }},
      {"capture", [this](QWidget* opener) { dialogs.ShowVideoDialog(cdVideoCapture, opener); }},
      {"settings", [this](QWidget* opener) { dialogs.ShowVideoDialog(cdVideoCapturePin, opener); }},
      {"device chooser", [this](QWidget* opener) { ShowDeviceSelctDialog(camera, opener); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::OpenerWindow opener;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    ASSERT_EQ(QApplication::focusWidget(), opener.second);
    int shown = 0;
    test::WhenModal([&](QDialog&) { ++shown; });
    c.show(&opener);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(QApplication::activeWindow(), &opener);
    EXPECT_EQ(QApplication::focusWidget(), opener.second);
  }
}

} // namespace
