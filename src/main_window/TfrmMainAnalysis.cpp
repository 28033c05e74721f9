// The spot analysis: the frame handler and the three controls that steer it.
#include "main_window/BrightnessText.h"
#include "main_window/TfrmMain.h"
#include "platform/ui/Beep.h"
#include "platform/ui/GuardedCall.h"
#include "tracking/SpotAnalysis.h"

void TfrmMain::ConnectAnalysisHandlers() {
  platform::ConnectGuarded(sbBrightness, &QScrollBar::valueChanged, this,
                           &TfrmMain::sbBrightnessChange);
  platform::ConnectGuarded(sbThreshold, &QScrollBar::valueChanged, this,
                           &TfrmMain::sbThresholdChange);
  platform::ConnectGuarded(cbFilter, &QCheckBox::toggled, this, &TfrmMain::cbFilterClick);
  VLGenericFilter1.OnProcessData = [this](const tracking::ImageBuffer& InBuffer,
                                          tracking::ImageBuffer& OutBuffer, bool& SendOutputData) {
    VLGenericFilter1ProcessData(InBuffer, OutBuffer, SendOutputData);
  };
}

// The input buffer and the send flag are left alone: the cross-hairs are drawn into OutBuffer in
// place, and the frame passes unmarked while analysis is off or while a save or load holds
// fBackingUp.
void TfrmMain::VLGenericFilter1ProcessData(const tracking::ImageBuffer&,
                                           tracking::ImageBuffer& OutBuffer, bool&) {
  if (!fApplyFilter.load() || fBackingUp.load())
    return;
  // The threshold is read once per frame, like the two switches, so that no frame is judged by
  // two thresholds when the slider moves meanwhile.
  const auto centre = tracking::FindSpot(OutBuffer, fThresholdPosition.load());
  // With no spot found, the last cross-hair position stays, so sampling goes on recording it.
  if (!centre)
    return;
  try {
    fCrossHairsX.store(centre->x);
    fCrossHairsY.store(centre->y);
    tracking::DrawVerticalCrossHair(tracking::RoundHalfEven(fCrossHairsX.load()), OutBuffer);
    tracking::DrawHorizontalCrossHair(tracking::RoundHalfEven(fCrossHairsY.load()), OutBuffer);
  } catch (...) {
    // A drawing error only beeps, so frames keep flowing.
    platform::Beep();
  }
}

void TfrmMain::sbBrightnessChange() {
  // The slider's integer becomes a fraction, e.g. 250 gives 0.25; the text shows the value the
  // filter holds, with the user's decimal separator.
  VLImageAdjust1.SetBrightness(static_cast<float>(sbBrightness->value()) / 1000.0f);
  edBrightness->setText(QString::fromStdString(
      BrightnessText(VLImageAdjust1.Brightness(), fFormatSettings.decimalSeparator)));
}

void TfrmMain::sbThresholdChange() {
  edThreshold->setText(QString::number(sbThreshold->value()));
  // The capture worker picks this up whole on its next frame.
  fThresholdPosition = sbThreshold->value();
}

void TfrmMain::cbFilterClick() {
  // Reset runs this too, through the box's toggled signal, when it unchecks the box.
  fApplyFilter = cbFilter->isChecked();
}
