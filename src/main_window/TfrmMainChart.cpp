// The time chart's handlers: "Clear Data", zoom and pan by mouse, the time axis labels and the
// chart picture.
#include "main_window/TfrmMain.h"
#include "platform/DateTimeText.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GuardedCall.h"
#include "platform/ui/MessageBoxes.h"

void TfrmMain::ConnectChartHandlers() {
  platform::ConnectGuarded(btnClearData, &QPushButton::clicked, this, &TfrmMain::btnClearDataClick);
  platform::ConnectGuarded(SLScope1, &ScopeChart::doubleClicked, this, &TfrmMain::SLScope1DblClick);
  connect(SLScope1, &ScopeChart::mouseDown, this, &TfrmMain::SLScope1MouseDown);
  SLScope1->SetOnXAxisCustomLabel(
      [this](double SampleValue) { return SLScope1XAxisCustomLabel(SampleValue); });
  platform::ConnectGuarded(mmiSaveAsJPG, &QAction::triggered, this, &TfrmMain::mmiSaveAsJPGClick);

  SaveDialog1 = new QFileDialog(this);
  SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
}

void TfrmMain::btnClearDataClick() {
  if (platform::AskConfirmation(QStringLiteral("Discard current chart data?"))
      == platform::BoxAnswer::Yes)
    SLScope1->Data().Clear();
}

void TfrmMain::SLScope1DblClick() {
  SLScope1->ZoomOff();
}

void TfrmMain::SLScope1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers Shift, int, int) {
  SLScope1->SetNavigateMode(Shift.testFlag(Qt::ShiftModifier) ? chart::NavigateMode::nmZoom
                                                              : chart::NavigateMode::nmPan);
}

QString TfrmMain::SLScope1XAxisCustomLabel(double SampleValue) {
  return QString::fromStdString(
      platform::FormatAxisLabel(SampleValue + fBaseValue, fFormatSettings));
}

void TfrmMain::mmiSaveAsJPGClick() {
  SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog1->setFileMode(QFileDialog::AnyFile);
  SaveDialog1->setOptions({}); // asks before it overwrites a file
  SaveDialog1->setWindowTitle(QStringLiteral("Save as JPG"));
  // Set only where it differs: setting it again would give the name offered from the last use
  // the filter's extension.
  platform::SetNameFilters(*SaveDialog1, {QStringLiteral("JPG files (*.jpg)")});
  const auto FileName = platform::RunFileDialog(*SaveDialog1);
  if (!FileName || FileName->trimmed().isEmpty())
    return;
  // The name as given: one typed without ".jpg" stays without it.
  SLScope1->SaveToJpeg(*FileName);
}
