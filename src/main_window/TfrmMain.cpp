#include "main_window/TfrmMain.h"

#include "main_window/CheckBoxColour.h"
#include "platform/DateTime.h"
#include "platform/ui/FontFallback.h"
#include "platform/ui/GuardedCall.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QShowEvent>

namespace {

// Distances from the right edge of the right-hand panel at its stored width of 450, which the
// sliders and the value boxes keep when the panel is resized.
constexpr int kSliderBrightnessRight = 450 - (22 + 331);
constexpr int kSliderThresholdRight = 450 - (22 + 332);
constexpr int kValueBoxRight = 450 - 369;

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
  Q_INIT_RESOURCE(main_window);
  setupUi(this);
  // The client area is 837 x 679 below the menu bar.
  resize(837, 679 + menuBar()->sizeHint().height());

  // Upper area and chart panel: only the upper area grows and shrinks with the window.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Splitter1->setSizes({325, 282});
  // Video panel and right-hand panel: the right-hand panel keeps its width (never below 450).
  Splitter2->setStretchFactor(0, 1);
  Splitter2->setStretchFactor(1, 0);
  Splitter2->setCollapsible(1, false);
  Splitter2->setSizes({384, 450});
  pnlTopRight->installEventFilter(this);
  platform::UseAvailableFonts(this);
  FitTextsToFont();

  SetCheckBoxColour(cbCollectData, kColourRed);

  // "&Auto Save every hour" shows a check mark that choosing it does not take away.
  connect(mniAutoSaveEveryhour1, &QAction::toggled, mniAutoSaveEveryhour1,
          [this] { mniAutoSaveEveryhour1->setChecked(true); });

  timerSample = new platform::Timer(this);
  timerSample->SetEnabled(false);
  timerBackup = new platform::Timer(this);

  // The form makes both buttons auto-default: Return and keypad Enter press the button that has
  // the focus, as Space does, and no other; QPushButton does so outside a dialog only when told.

  // Handlers are bound after the stored settings, so none runs while the window is built.
  platform::ConnectGuarded(btnReset, &QPushButton::clicked, this, &TfrmMain::btnResetClick);
  ConnectAnalysisHandlers();
  ConnectSamplingHandlers();
  ConnectChartHandlers();
  ConnectHelpHandlers();
  ConnectDataHandlers();
  ConnectCameraHandlers();

  // The camera starts by itself once the window is built; frames pass unanalysed until the
  // analysis box is ticked. A camera that is there but cannot start ends the start-up.
  VLDSCapture1.SetChain(VLGrayScale1, VLImageAdjust1, VLGenericFilter1, *VLImageDisplay1);
  VLDSCapture1.Start();
}

TfrmMain::~TfrmMain() {
  // The frame handler uses the window's fields: no frame may be in hand once they go.
  VLDSCapture1.Stop();
}

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_ || event->spontaneous())
    return;
  shown_ = true;
  // An error here is shown and the window opens all the same.
  platform::RunGuarded([this] { FormShow(); });
}

void TfrmMain::FormShow() {
  btnResetClick();
  // Zooming does not hold the chart, so its display copy, which saving reads, keeps following
  // the data; the Y axis follows only the points now drawn, with no margin below them. (The
  // chart has no axis buttons to turn off.)
  SLScope1->SetHoldOnZoom(false);
  SLScope1->SetYAutoScalingMaxHistory(0);
  SLScope1->SetYAutoScalingSpaceBelow(0);
  // Fixed rather than read from a text with the user's date settings, so that no locale makes
  // the start fail; it only shifts the chart's X values, and every label and saved line adds it
  // back.
  fBaseValue = platform::kBaseDateTime;
}

void TfrmMain::btnResetClick() {
  sbBrightness->setValue(0);
  sbThreshold->setValue(125);
  fThresholdPosition = 125;
  cbFilter->setChecked(false);
  timerSample->SetEnabled(false);
  timerBackup->SetEnabled(false);
  // With the sampling clock stopped, "Collect samples" must not go on showing collecting:
  // unchecking it stops collecting through its own handler, which also paints it red. Checking
  // it again starts sampling and the hourly save anew.
  cbCollectData->setChecked(false);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  FormClose();
  QMainWindow::closeEvent(event);
}

void TfrmMain::FormClose() {
  VLDSCapture1.Stop();
}

void TfrmMain::FitTextsToFont() {
  // Labels take the size of their text in the font at hand; word-wrapped ones keep their width
  // and grow downwards. Check boxes grow where their caption would be cut.
  for (QLabel* label : findChildren<QLabel*>()) {
    if (label->wordWrap())
      label->resize(label->width(), label->heightForWidth(label->width()));
    else
      label->adjustSize();
  }
  for (QCheckBox* box : findChildren<QCheckBox*>())
    box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlTopRight && event->type() == QEvent::Resize)
    ApplyTopRightAnchors();
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::ApplyTopRightAnchors() {
  const int width = pnlTopRight->width();
  auto stretch = [width](QWidget* w, int rightMargin) {
    w->setGeometry(w->x(), w->y(), std::max(0, width - rightMargin - w->x()), w->height());
  };
  auto keepRight = [width](QWidget* w, int rightMargin) { w->move(width - rightMargin, w->y()); };
  stretch(sbBrightness, kSliderBrightnessRight);
  stretch(sbThreshold, kSliderThresholdRight);
  keepRight(edBrightness, kValueBoxRight);
  keepRight(edThreshold, kValueBoxRight);
}
