#include "main_window/TfrmMain.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Closing the main window must end the message loop with exit code 0 (offscreen platform).
TEST(ProgramExit, ClosingTheWindowEndsTheLoopWithZero) {
  TfrmMain frmMain;
  frmMain.show();
  QTimer::singleShot(50, &frmMain, [&] { frmMain.close(); });
  EXPECT_EQ(QApplication::exec(), 0);
}

// The real executable on a real X server: it opens its window and exits 0 when the window is
// closed as its close box would close it.
TEST(ProgramExit, ExecutableUnderXvfbExitsZeroWhenClosed) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QStringLiteral(ORVELLA_TEST_DIR "/run_and_close.sh"), {ORVELLA_BINARY});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << "125: no window appeared; 124: it did not end when closed";
}

} // namespace

namespace {

// A camera that is there but cannot start ends the start-up: an "Application Error" box, no
// main window, exit code 1.
TEST(ProgramExit, CameraThatCannotStartEndsStartUpWithOne) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ORVELLA_CAMERA", "videotestsrc ! video/x-raw,format=NOSUCHFORMAT");
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(ORVELLA_TEST_DIR "/run_and_close.sh"),
                {ORVELLA_BINARY, QStringLiteral("Application Error")});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 1) << "125: no error box appeared";
}

} // namespace
