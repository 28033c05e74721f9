// The program entry: the application object, the main window, the message loop. The process
// ends with 0 after the window has closed, and with 1 when an error ends the start-up, after an
// "Application Error" box that names it; the window is then never shown.
#include "main_window/TfrmMain.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "video/CaptureStatsLog.h"

#include <QScreen>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
  platform::Application app(argc, argv);
  std::unique_ptr<TfrmMain> frmMain;
  try {
    frmMain = std::make_unique<TfrmMain>();
  } catch (const std::exception& error) {
    platform::ShowApplicationError(QString::fromUtf8(error.what()));
    return 1;
  }
  // Centred on the primary screen when first shown.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frmMain->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    frmMain->move(frame.topLeft());
  }
  // For long runs only: capture counters once a minute when ORVELLA_STATS_FILE names a file.
  // Declared after the window, so it goes (with its last line) before the camera does.
  const auto stats = video::CaptureStatsLog::FromEnvironment(frmMain->VLDSCapture1);
  frmMain->show();
  return app.exec();
}
