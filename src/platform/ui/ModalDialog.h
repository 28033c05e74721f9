#pragma once
// The one way the program runs a modal box or dialog: the message boxes, the file dialogs, the
// about box and the camera dialogs all go through RunModal. Main thread only.
//
// When a modal window closes, Qt deactivates it at once and leaves it to the window manager to
// activate the window below. Where there is none (a bare X server, as in the end-to-end tests), the
// keyboard falls to the desktop: no window of the program takes keys (Alt+H, Ctrl+S) until the
// user clicks one, and a widget that had the focus before the dialog no longer has it when the
// command that opened the dialog goes on (the chart then draws its picture without its focus
// frame). RunModal therefore gives the window that was active when the dialog opened back its
// activation and its focus widget, at once and without waiting for the window system.
#include <QDialog>

namespace platform {

// Runs dialog.exec() and returns its result. Afterwards the window that was active when it began
// (else the dialog's parent window) is the active window again, with the focus on the widget that
// had it, as long as that window is still shown. The dialog may be destroyed while it runs (its
// owner going away); it is not touched after exec() returns.
int RunModal(QDialog& dialog);

} // namespace platform
