#pragma once
// The camera's "Capture" or "Source" dialog: one row per control of one class, built from what
// the device reports. Integers are sliders over their range and step, booleans check boxes, menus
// lists, buttons buttons; each change goes to the camera at once, and the rows are then read back
// (the driver may round a value or turn another control on or off). A change the camera refuses
// is shown in the default error box.
//
// Main thread. The dialog doesn't own controls, which must outlive it.
#include "video/dialogs/CameraControls.h"

#include <QDialog>
#include <map>

class QLabel;
class QFormLayout;

namespace video::dialogs {

class ControlsDialog : public QDialog {
  Q_OBJECT
public:
  ControlsDialog(CameraControls& controls, ControlClass shown, const QString& title,
                 QWidget* parent = nullptr);

  // Reads every shown control back from the camera into its row.
  void Refresh();

private:
  struct Row {
    CameraControl control;
    QWidget* editor = nullptr; // QSlider, QCheckBox, QComboBox or QPushButton
    QLabel* valueLabel = nullptr;
  };

  void AddRow(QFormLayout* form, const CameraControl& control);
  void Apply(std::uint32_t id, std::int32_t value);
  void ShowValue(Row& row, std::int32_t value);

  CameraControls& controls_;
  std::map<std::uint32_t, Row> rows_;
};

} // namespace video::dialogs
