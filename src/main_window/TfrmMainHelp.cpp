// The Help menu.
#include "about_box/TfrmOrvellaHelp.h"
#include "main_window/TfrmMain.h"
#include "platform/ui/GuardedCall.h"

void TfrmMain::ConnectHelpHandlers() {
  // Choosing the top-level "&Help" entry is its click: it only opens the menu.
  platform::ConnectGuarded(Help1, &QMenu::aboutToShow, this, &TfrmMain::Help1Click);
  platform::ConnectGuarded(About1, &QAction::triggered, this, &TfrmMain::About1Click);
}

void TfrmMain::Help1Click() {
  // Nothing to do: the menu shows its one item.
}

void TfrmMain::About1Click() {
  // A new box each time, freed when it closes.
  ShowAboutBox(this);
}
