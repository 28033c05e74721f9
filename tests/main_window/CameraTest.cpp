#include "MainWindowFixture.h"

#include "common/TestCamera.h"

#include "platform/ui/GuardedCall.h"
#include "samples/SettingsFile.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class CameraTest : public MainWindowTest {
protected:
  void SetUp() override {
    RemoveSettings();
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    camera_.reset();
    RemoveSettings();
  }
  // The settings file is reached by its path's bytes: the program folder's name need not be
  // valid UTF-8 (ProgramFolderTest runs these tests from such a folder).
  static void RemoveSettings() {
    std::error_code ignored;
    std::filesystem::remove(GetSettingsFileName(), ignored); // a file, or a folder in its place
  }
  static QString SettingsPath() { return QString::fromStdString(GetSettingsFileName()); }
  static std::string Settings() {
    std::ifstream file(GetSettingsFileName(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // Runs the chooser, picking `entry` in its list (nothing: Cancel).
  void Choose(const QString& entry) {
    QTimer::singleShot(0, form.get(), [entry] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (entry.isEmpty()) {
        dialog->reject();
        return;
      }
      auto* list = dialog->findChild<QListWidget*>();
      const auto items = list->findItems(entry, Qt::MatchExactly);
      ASSERT_EQ(items.size(), 1);
      list->setCurrentItem(items[0]);
      dialog->accept();
    });
    platform::RunGuarded([this] { form->ChooseCamera1->trigger(); });
  }
  void UseTestSource() {
    camera_.emplace("videotestsrc is-live=true ! "
                    "video/x-raw,format=BGRx,width=160,height=120,framerate=30/1");
    form->VLDSCapture1.Start();
    ASSERT_TRUE(form->VLDSCapture1.IsCapturing());
  }
  std::optional<test::CameraEnvironment> camera_;
};

// The name the capture holds after the chooser is written, also after Cancel, and the capture
// runs again.
TEST_F(CameraTest, ChooserWritesTheNameTheCaptureHolds) {
  UseTestSource();
  Choose(QString());
  EXPECT_EQ(Settings(), "[Capture]\r\nCameraName=Default\r\n");
  EXPECT_TRUE(form->VLDSCapture1.IsCapturing());

  Choose("None");
  EXPECT_EQ(Settings(), "[Capture]\r\nCameraName=None\r\n");
  EXPECT_EQ(form->VLDSCapture1.DeviceName(), "None");
  EXPECT_FALSE(form->VLDSCapture1.IsCapturing());
  EXPECT_TRUE(boxes.Seen().empty());
}

// A settings file that cannot be written shows its full path, and the video runs on.
TEST_F(CameraTest, UnwritableSettingsFileStillRestartsTheCapture) {
  UseTestSource();
  // A folder in its place cannot be written as a file.
  ASSERT_TRUE(std::filesystem::create_directory(GetSettingsFileName()));
  Choose(QString());
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, "Unable to write to " + SettingsPath() + ".");
  EXPECT_TRUE(form->VLDSCapture1.IsCapturing());
}

// A settings file that cannot be written, then a camera that cannot start: the start error must
// not hide the write error. Both are shown, in the order they happened.
TEST_F(CameraTest, WriteErrorAndStartErrorAreBothShown) {
  camera_.emplace("filesrc location=/nonexistent/orvella-camera ! rawvideoparse width=4 height=4");
  ASSERT_TRUE(std::filesystem::create_directory(GetSettingsFileName()));
  Choose(QString());
  ASSERT_EQ(boxes.Seen().size(), 2u);
  EXPECT_EQ(boxes.Seen()[0].text, "Unable to write to " + SettingsPath() + ".");
  EXPECT_TRUE(boxes.Seen()[1].text.startsWith("Can't start capture. "))
      << boxes.Seen()[1].text.toStdString();
  EXPECT_FALSE(form->VLDSCapture1.IsCapturing());
}

// The camera dialog items follow what the open device offers each time the sub-menu opens.
TEST_F(CameraTest, AdjustCameraEnablesWhatTheDeviceOffers) {
  QList<QAction*> items{form->mmiFormat, form->mmiSource, form->mmiDisplay, form->mmiCapture,
                        form->mmiSettings};
  for (QAction* item : items)
    EXPECT_TRUE(item->isEnabled()) << "enabled until the sub-menu first opens";
  form->AdjustCameraClick();
  for (QAction* item : items)
    EXPECT_FALSE(item->isEnabled()) << "no device open";

  UseTestSource(); // offers modes, has no V4L2 node
  form->AdjustCameraClick();
  EXPECT_TRUE(form->mmiFormat->isEnabled());
  EXPECT_FALSE(form->mmiSource->isEnabled());
  EXPECT_FALSE(form->mmiDisplay->isEnabled());
  EXPECT_FALSE(form->mmiCapture->isEnabled());
  EXPECT_TRUE(form->mmiSettings->isEnabled());
}

} // namespace
