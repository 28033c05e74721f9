#include "platform/ui/ModalDialog.h"

#include <QApplication>
#include <QPointer>

namespace platform {

int RunModal(QDialog& dialog) {
  QPointer<QWidget> opener = QApplication::activeWindow();
  if (!opener && dialog.parentWidget())
    opener = dialog.parentWidget()->window();
  const QPointer<QWidget> focus = opener ? opener->focusWidget() : nullptr;

  const int result = dialog.exec();

  // The opener may have been hidden or destroyed meanwhile (the program ending inside the dialog).
  if (!opener || !opener->isVisible())
    return result;
  // Qt's own notion of the active window and focus, at once: the command that opened the dialog
  // goes on right after this returns. Then the window system's, so that keys reach the window.
  QApplication::setActiveWindow(opener);
  opener->activateWindow();
  if (focus && focus->window() == opener && focus->isVisible() && focus->isEnabled())
    focus->setFocus(Qt::ActiveWindowFocusReason);
  return result;
}

} // namespace platform
