#include "platform/ui/ModalDialog.h"
#include "common/test_support.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Closes the modal window that is open once the nested event loop runs, as the user would.
void CloseModalSoon() {
  QTimer::singleShot(0, [] {
    if (QWidget* modal = QApplication::activeModalWidget())
      modal->close();
    else
      ADD_FAILURE() << "no modal window open";
  });
}

// Catches a box or dialog after which no window is active (on a window system that leaves
// re-activation to a window manager there is none, and keys then reach no window of the program),
// or after which the focus is not where it was. Every modal window the platform layer runs is
// checked, the real ones, not the test stand-ins.
TEST(RunModal, GivesTheOpenerItsActivationAndFocusBack) {
  const struct {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"plain message", [] { platform::ShowPlainMessage(QStringLiteral("x")); }},
      {"confirmation", [] { platform::AskConfirmation(QStringLiteral("x")); }},
      {"error box", [] { platform::ShowErrorBox(QStringLiteral("x")); }},
      {"file dialog",
       [] {
         QFileDialog dialog(QApplication::activeWindow());
         platform::RunFileDialog(dialog);
       }},
      {"dialog",
       [] {
         QDialog dialog(QApplication::activeWindow());
         platform::RunModal(dialog);
       }},
  };
  // The real boxes and dialogs, not the recorders that stand in for them elsewhere.
  const auto boxes = platform::SetBoxInterceptor({});
  const auto files = platform::SetFileDialogInterceptor({});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::OpenerWindow opener;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    ASSERT_EQ(QApplication::focusWidget(), opener.second);
    CloseModalSoon();
    c.run();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), &opener);
    EXPECT_EQ(QApplication::focusWidget(), opener.second);
  }
  platform::SetFileDialogInterceptor(files);
  platform::SetBoxInterceptor(boxes);
}

} // namespace
