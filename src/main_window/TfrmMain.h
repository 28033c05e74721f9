#pragma once
// The main window: its controls come from the Qt Designer form, its behaviour lives in the
// handlers named after the control and the event. Every handler runs on the main thread except
// VLGenericFilter1ProcessData, which the capture worker runs for every frame.
//
// Writing a control's value from code runs its handler at once, inside the write, and only when
// the value changes (the signals are connected directly and are emitted only on change); the
// handlers rely on these nested runs.
#include "platform/FormatSettings.h"
#include "platform/Timer.h"
#include "tracking/ImageBuffer.h"
#include "video/BrightnessFilter.h"
#include "video/CaptureSource.h"
#include "video/GenericFilter.h"
#include "video/GrayScaleFilter.h"
#include "video/dialogs/CameraDialogs.h"
#include "video/dialogs/CaptureSourceCamera.h"

#include "ui_TfrmMain.h"

#include <QFileDialog>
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

  // The analysis controls and the frame handler (capture worker thread).
  void sbBrightnessChange();
  void sbThresholdChange();
  void cbFilterClick();
  void VLGenericFilter1ProcessData(const tracking::ImageBuffer& InBuffer,
                                   tracking::ImageBuffer& OutBuffer, bool& SendOutputData);

  // Sampling.
  void cbCollectDataClick();
  void StopCollecting();
  void timerSampleTimer();
  void spinMinutesChange();
  void spinSecondsChange();
  double CurrentSampleTime();

  // The chart.
  void btnClearDataClick();
  void SLScope1DblClick();
  void SLScope1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  QString SLScope1XAxisCustomLabel(double SampleValue);
  void mmiSaveAsJPGClick();

  // Data files.
  // FileName: a full path as the file system's bytes.
  void SaveDataToFile(const std::string& FileName);
  void SaveDataToDefaultFile();
  void mmiSaveAsClick();
  void mmiSaveToDefaultFilenameClick();
  void timerBackupTimer();
  void mniOpenFile1Click();

  // The camera commands.
  void ChooseCamera1Click();
  void AdjustCameraClick();
  void mmiFormatClick();
  void mmiSourceClick();
  void mmiDisplayClick();
  void mmiCaptureClick();
  void mmiSettingsClick();

  // The Help menu.
  void Help1Click();
  void About1Click();

  // Non-visual components. The filters are declared before the camera so that the camera,
  // destroyed first, has stopped delivering frames before they go.
  video::GrayScaleFilter VLGrayScale1;
  video::BrightnessFilter VLImageAdjust1;
  video::GenericFilter VLGenericFilter1;
  video::CaptureSource VLDSCapture1;
  // The camera as its chooser and dialogs see it.
  video::dialogs::CaptureSourceCamera fCameraAccess{VLDSCapture1};
  video::dialogs::CameraDialogs fCameraDialogs{fCameraAccess};
  platform::Timer* timerSample = nullptr;
  platform::Timer* timerBackup = nullptr;
  QFileDialog* OpenDialog1 = nullptr; // shared by "&Open..." and "Save Data As..."
  QFileDialog* SaveDialog1 = nullptr; // "Save chart as JPG..." only

  // State shared with the capture worker: each field is read and written whole, by itself, and
  // no order between them is relied on.
  std::atomic<bool> fApplyFilter{false};
  std::atomic<double> fCrossHairsX{0.0};
  std::atomic<double> fCrossHairsY{0.0};
  std::atomic<bool> fBackingUp{false};
  std::atomic<std::int32_t> fThresholdPosition{0};
  // The base date-time that chart X values count from (days); fixed when the window is shown.
  double fBaseValue = 0.0;

  // The user's date, time and number settings, read once at start.
  platform::FormatSettings fFormatSettings = platform::FormatSettings::FromLocale();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ApplyTopRightAnchors();
  void FitTextsToFont();
  void ConnectAnalysisHandlers();
  void ConnectSamplingHandlers();
  void ConnectChartHandlers();
  void ConnectHelpHandlers();
  void ConnectDataHandlers();
  void ConnectCameraHandlers();
  void SetUpOpenDialog();

  bool shown_ = false;
};
