/*
 * Remembers whether the wait cursor is on, so repeated calls with the same value never push or pop
 * Qt's override cursor twice.
 */
#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace platform {
namespace {
bool busyShown = false;
}

void SetBusyCursor(bool busy) {
  if (busy == busyShown)
    return;
  busyShown = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

bool IsBusyCursor() {
  return busyShown;
}

} // namespace platform
