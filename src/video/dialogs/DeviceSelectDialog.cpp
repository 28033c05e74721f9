/*
 * Builds the device list, preselects the entry equal to the camera's current device name, and
 * keeps OK enabled only while a row is selected. Accepting writes the selection back through
 * SetDeviceName before closing, and ShowDeviceSelctDialog wraps building the dialog and running it
 * modally.
 */
#include "video/dialogs/DeviceSelectDialog.h"

#include "platform/ui/ModalDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace video::dialogs {

DeviceSelectDialog::DeviceSelectDialog(CameraAccess& camera, QWidget* parent)
    : QDialog(parent), camera_(camera) {
  setWindowTitle(tr("Video Capture Device"));

  list_ = new QListWidget;
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The two fixed entries are added untranslated and ahead of the devices, so the name handed to
  // SetDeviceName is exactly "None" or "Default".
  list_->addItem(QStringLiteral("None"));
  list_->addItem(QStringLiteral("Default"));
  for (const std::string& name : camera_.DeviceNames())
    list_->addItem(QString::fromStdString(name));

  // When the current name matches no entry, no row is selected and OK starts disabled.
  const QString current = QString::fromStdString(camera_.DeviceName());
  for (int row = 0; row < list_->count(); ++row) {
    if (list_->item(row)->text() == current) {
      list_->setCurrentRow(row);
      break;
    }
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setEnabled(list_->currentItem() != nullptr);
  // currentRowChanged reports -1 when the selection goes away, which disables OK again.
  connect(list_, &QListWidget::currentRowChanged, ok, [ok](int row) { ok->setEnabled(row >= 0); });
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

std::string DeviceSelectDialog::Selected() const {
  const QListWidgetItem* item = list_->currentItem();
  return item ? item->text().toStdString() : std::string();
}

void DeviceSelectDialog::accept() {
  const std::string chosen = Selected();
  // With nothing selected the dialog stays open and the device name is left unchanged.
  if (chosen.empty())
    return;
  camera_.SetDeviceName(chosen);
  QDialog::accept();
}

bool ShowDeviceSelctDialog(CameraAccess& camera, QWidget* parent) {
  DeviceSelectDialog dialog(camera, parent ? parent : QApplication::activeWindow());
  return platform::RunModal(dialog) == QDialog::Accepted;
}

} // namespace video::dialogs
