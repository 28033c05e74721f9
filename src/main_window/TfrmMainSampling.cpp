// Sampling: "Collect samples", the interval boxes, the sampling clock and the sample time.
#include "main_window/CheckBoxColour.h"
#include "main_window/TfrmMain.h"
#include "platform/AppError.h"
#include "platform/DateTime.h"
#include "platform/ui/Beep.h"
#include "platform/ui/GuardedCall.h"
#include "platform/ui/MessageBoxes.h"
#include "samples/ActiveTimeBias.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace {

// True while cbCollectDataClick runs: its own writes of the check box run it again at once, and
// those nested runs must do nothing.
bool InCollectDataClick = false;

// Clears the guard on every way out of cbCollectDataClick, an error included.
struct CollectDataClickGuard {
  CollectDataClickGuard() { InCollectDataClick = true; }
  ~CollectDataClickGuard() { InCollectDataClick = false; }
};

constexpr std::uint32_t kOneHour = 3600000;

} // namespace

void TfrmMain::ConnectSamplingHandlers() {
  platform::ConnectGuarded(cbCollectData, &QCheckBox::toggled, this, &TfrmMain::cbCollectDataClick);
  platform::ConnectGuarded(spinMinutes, &SpinEdit::changed, this, &TfrmMain::spinMinutesChange);
  platform::ConnectGuarded(spinSeconds, &SpinEdit::changed, this, &TfrmMain::spinSecondsChange);
  timerSample->SetOnTimer([this] { platform::RunGuarded([this] { timerSampleTimer(); }); });
}

void TfrmMain::cbCollectDataClick() {
  if (InCollectDataClick)
    return;
  CollectDataClickGuard guard;

  if (!cbCollectData->isChecked()) {
    StopCollecting();
    return;
  }
  if (!cbFilter->isChecked()) {
    cbCollectData->setChecked(false);
    platform::ShowPlainMessage(QStringLiteral("You need to put a checkmark on \"")
                               + cbFilter->text() + QStringLiteral("\" before checking this box."));
    return;
  }
  // In 64 bits, so that no total wraps: a negative total, or one whose milliseconds the timer
  // cannot hold in 32 unsigned bits (about 49.7 days), is refused rather than turned into some
  // other interval.
  const std::int64_t total = std::int64_t{spinMinutes->Value()} * 60 + spinSeconds->Value();
  if (total < 0 || total * 1000 > std::numeric_limits<std::uint32_t>::max())
    throw platform::AppError("Range check error");
  if (total == 0) {
    platform::Beep();
    StopCollecting();
    platform::ShowPlainMessage(QStringLiteral("Please set the sampling rate first."));
    return;
  }
  timerSampleTimer();
  timerSample->SetInterval(static_cast<std::uint32_t>(total * 1000));
  timerSample->SetEnabled(true);
  // Writing the values the hourly timer already has keeps its countdown: the hours count from the
  // first start after the program starts or after a reset.
  timerBackup->SetInterval(kOneHour);
  timerBackup->SetEnabled(true);
  SetCheckBoxColour(cbCollectData, kColourCollecting);
}

void TfrmMain::StopCollecting() {
  cbCollectData->setChecked(false);
  SetCheckBoxColour(cbCollectData, kColourRed);
  timerSample->SetEnabled(false);
}

void TfrmMain::timerSampleTimer() {
  const double t = CurrentSampleTime();
  SLScope1->Data().AddXYPoint(t - fBaseValue, fCrossHairsX.load());
}

void TfrmMain::spinMinutesChange() {
  if (spinMinutes->Value() < 0) {
    platform::Beep();
    spinMinutes->SetValue(0);
  }
  StopCollecting();
}

void TfrmMain::spinSecondsChange() {
  StopCollecting();
}

double TfrmMain::CurrentSampleTime() {
  // The local clock and the bias come from one reading of the zone, so that a change of zone
  // between the two can never put two zones into one sample time.
  const std::optional<platform::LocalClock> clock = platform::ReadLocalClockNow();
  const double bias = mniUseUniversalTime1->isChecked() ? double(ReadActiveTimeBias(clock)) : 0.0;
  const double offset = bias / 1440.0f;
  return (clock ? clock->dateTime : 0.0) + offset;
}
