/*
 * Tests the device chooser against a fake camera. The list shows "None" and "Default" ahead of the
 * camera's own devices, and the current name comes preselected. OK is enabled only when something
 * is selected, and ShowDeviceSelctDialog writes the name back only on OK. The modal tests queue
 * their clicks with WhenModal before calling it, because the dialog blocks until it closes.
 */
#include "video/dialogs/DeviceSelectDialog.h"

#include "video_dialogs/Fakes.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using video::dialogs::DeviceSelectDialog;
using video::dialogs::ShowDeviceSelctDialog;

// Collects the row texts in order, so the whole list is compared in one check.
QStringList Entries(const QListWidget& list) {
  QStringList entries;
  for (int row = 0; row < list.count(); ++row)
    entries << list.item(row)->text();
  return entries;
}

void Press(QDialog& dialog, QDialogButtonBox::StandardButton which) {
  // Requires the dialog to hold a button box with that standard button.
  dialog.findChild<QDialogButtonBox*>()->button(which)->click();
}

// Catches a chooser that misses an entry or preselects something other than the current name.
TEST(DeviceSelectDialog, ListsEveryEntryWithTheCurrentNamePreselected) {
  const struct {
    std::string current;
    std::string preselected;
  } cases[] = {{"Default", "Default"}, {"None", "None"}, {"Cam B", "Cam B"}, {"Gone", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    test::FakeCamera camera;
    camera.devices = {"Cam A", "Cam B", "Cam A (2)"};
    camera.deviceName = c.current;
    DeviceSelectDialog dialog(camera);
    EXPECT_EQ(Entries(*dialog.List()),
              (QStringList{"None", "Default", "Cam A", "Cam B", "Cam A (2)"}));
    EXPECT_EQ(dialog.Selected(), c.preselected);
    EXPECT_EQ(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled(),
              !c.preselected.empty());
  }
}

// Catches OK that doesn't set the chosen entry, and Cancel that does.
TEST(DeviceSelectDialog, OkSetsTheChosenEntryAndCancelChangesNothing) {
  const struct {
    const char* why;
    QDialogButtonBox::StandardButton button;
    bool result;
    std::string name;
  } cases[] = {{"ok", QDialogButtonBox::Ok, true, "Cam B"},
               {"cancel", QDialogButtonBox::Cancel, false, "Default"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    test::FakeCamera camera;
    camera.devices = {"Cam A", "Cam B"};
    test::WhenModal([&](QDialog& dialog) {
      auto* list = dialog.findChild<QListWidget*>();
      // Row 3 of None, Default, Cam A, Cam B is "Cam B".
      list->setCurrentRow(3);
      Press(dialog, c.button);
    });
    // Cancel leaves the fake's initial "Default" and never calls SetDeviceName, so nameSets stays
    // 0.
    EXPECT_EQ(ShowDeviceSelctDialog(camera), c.result);
    EXPECT_EQ(camera.deviceName, c.name);
    EXPECT_EQ(camera.nameSets, c.result ? 1 : 0);
  }
}

// Catches "None" treated as no choice at all.
TEST(DeviceSelectDialog, NoneCanBeChosen) {
  test::FakeCamera camera;
  test::WhenModal([&](QDialog& dialog) {
    // Row 0 is "None", listed even though this camera reports no devices.
    dialog.findChild<QListWidget*>()->setCurrentRow(0);
    Press(dialog, QDialogButtonBox::Ok);
  });
  EXPECT_TRUE(ShowDeviceSelctDialog(camera));
  EXPECT_EQ(camera.deviceName, "None");
}

} // namespace
