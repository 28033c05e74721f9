#pragma once
// The main window: its controls come from the Qt Designer form, its behaviour lives in the
// handlers named after the control and the event. Every handler runs on the main thread except
// VLGenericFilter1ProcessData, which the capture worker runs for every frame.
//
// Writing a control's value from code runs its handler at once, inside the write, and only when
// the value changes (the signals are connected directly and are emitted only on change); the
// handlers rely on these nested runs.
#include "platform/Timer.h"

#include "ui_TfrmMain.h"

#include <QMainWindow>
#include <atomic>
#include <cstdint>

class TfrmMain : public QMainWindow, public Ui::TfrmMain {
  Q_OBJECT
public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The window's own events.
  void FormShow();
  void FormClose();

  // "Reset to Defaults"; the first show runs it as well.
  void btnResetClick();

  // The analysis controls.
  void sbThresholdChange();
  void cbFilterClick();

  // Non-visual components.
  platform::Timer* timerSample = nullptr;
  platform::Timer* timerBackup = nullptr;

  // State shared with the capture worker: each field is read and written whole, by itself, and
  // no order between them is relied on.
  std::atomic<bool> fApplyFilter{false};
  std::atomic<double> fCrossHairsX{0.0};
  std::atomic<double> fCrossHairsY{0.0};
  std::atomic<bool> fBackingUp{false};
  std::atomic<std::int32_t> fThresholdPosition{0};
  // The base date-time that chart X values count from (days); fixed when the window is shown.
  double fBaseValue = 0.0;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ApplyTopRightAnchors();

  bool shown_ = false;
};
