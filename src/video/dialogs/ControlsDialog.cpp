/*
 * Builds a scrolling form with one editor row for each control of the chosen class, kept in rows_
 * by control id. A change in an editor goes through Apply, which sets the value on the device and
 * then calls Refresh to re-read every row's flags and value. ShowValue writes values back with the
 * editor's signals blocked. The constructor ends with Refresh to fill in the starting values.
 */
#include "video/dialogs/ControlsDialog.h"

#include "platform/ui/GuardedCall.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace video::dialogs {

ControlsDialog::ControlsDialog(CameraControls& controls, ControlClass shown, const QString& title,
                               QWidget* parent)
    : QDialog(parent), controls_(controls) {
  setWindowTitle(title);

  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  // Controls of other classes get no row, and Refresh skips any id that has none.
  for (const CameraControl& control : controls_.List()) {
    if (control.controlClass == shown)
      AddRow(form, control);
  }

  // A camera may report dozens of controls: they scroll rather than push the dialog off screen.
  auto* scroll = new QScrollArea;
  scroll->setWidget(page);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll);
  layout->addWidget(buttons);
  // The height follows the form plus room for the button box and margins, capped at 600 pixels;
  // beyond that the form scrolls.
  resize(420, std::min(600, page->sizeHint().height() + 80));

  Refresh();
}

void ControlsDialog::AddRow(QFormLayout* form, const CameraControl& control) {
  Row& row = rows_[control.id];
  row.control = control;
  const std::uint32_t id = control.id;
  const QString name = QString::fromStdString(control.name);

  switch (control.kind) {
  case ControlKind::Integer: {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(control.minimum, control.maximum);
    // The single step and the page step both equal the driver's step.
    slider->setSingleStep(control.step);
    slider->setPageStep(control.step);
    row.valueLabel = new QLabel;
    row.valueLabel->setMinimumWidth(row.valueLabel->fontMetrics().horizontalAdvance("-0000000"));
    row.valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(slider, &QSlider::valueChanged, this, [this, id, slider](int value) {
      // A slider moves by pixels; the driver takes only whole steps from its minimum.
      const CameraControl& c = rows_.at(id).control;
      // Rounds to the nearest step from the minimum, halves up, then caps at the maximum. With
      // minimum 0 and step 5, the value 7 gives (7 + 2) / 5 * 5 = 5, and 8 gives 10.
      const long long steps =
          (static_cast<long long>(value) - c.minimum + c.step / 2) / c.step * c.step;
      const auto snapped =
          static_cast<std::int32_t>(std::min<long long>(c.minimum + steps, c.maximum));
      // The slider is set back to the snapped value with its signals blocked, so the correction
      // does not run this lambda again.
      if (snapped != value) {
        const QSignalBlocker block(slider);
        slider->setValue(snapped);
      }
      Apply(id, snapped);
    });
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(slider, 1);
    line->addWidget(row.valueLabel);
    row.editor = slider;
    form->addRow(name, box);
    break;
  }
  case ControlKind::Boolean: {
    auto* check = new QCheckBox;
    connect(check, &QCheckBox::toggled, this, [this, id](bool on) { Apply(id, on ? 1 : 0); });
    row.editor = check;
    form->addRow(name, check);
    break;
  }
  case ControlKind::Menu: {
    auto* list = new QComboBox;
    for (const MenuEntry& entry : control.entries)
      list->addItem(QString::fromStdString(entry.name), entry.value);
    connect(list, &QComboBox::currentIndexChanged, this,
            [this, id, list](int index) { Apply(id, list->itemData(index).toInt()); });
    row.editor = list;
    form->addRow(name, list);
    break;
  }
  case ControlKind::Button: {
    auto* button = new QPushButton(name);
    // A button has no value; setting 1 triggers it.
    connect(button, &QPushButton::clicked, this, [this, id] { Apply(id, 1); });
    row.editor = button;
    form->addRow(QString(), button);
    break;
  }
  }
  row.editor->setObjectName(name);
}

void ControlsDialog::Apply(std::uint32_t id, std::int32_t value) {
  // The error box shows a refusal here, inside the dialog, so the exception never crosses Qt's
  // signal code; the rows then show what the camera really holds.
  platform::RunGuarded([&] { controls_.Set(id, value); });
  // Refreshes even after a refusal, so every editor returns to the device's actual state.
  Refresh();
}

void ControlsDialog::Refresh() {
  for (const CameraControl& reported : controls_.List()) {
    const auto found = rows_.find(reported.id);
    if (found == rows_.end())
      continue;
    Row& row = found->second;
    row.control.readOnly = reported.readOnly;
    row.control.inactive = reported.inactive;
    const std::optional<std::int32_t> value =
        reported.writeOnly ? std::nullopt : controls_.Get(reported.id);
    // An editor is usable only when the control is writable, active, and either read successfully
    // or write-only.
    row.editor->setEnabled(!reported.readOnly && !reported.inactive
                           && (value || reported.writeOnly));
    if (value)
      ShowValue(row, *value);
  }
}

void ControlsDialog::ShowValue(Row& row, std::int32_t value) {
  // With signals blocked, showing a value does not call Apply and write it back to the device.
  const QSignalBlocker block(row.editor);
  switch (row.control.kind) {
  case ControlKind::Integer:
    static_cast<QSlider*>(row.editor)->setValue(value);
    row.valueLabel->setText(QString::number(value));
    break;
  case ControlKind::Boolean:
    static_cast<QCheckBox*>(row.editor)->setChecked(value != 0);
    break;
  case ControlKind::Menu: {
    auto* list = static_cast<QComboBox*>(row.editor);
    // A value with no matching entry leaves the list without a selection.
    list->setCurrentIndex(list->findData(value));
    break;
  }
  case ControlKind::Button:
    break;
  }
}

} // namespace video::dialogs
