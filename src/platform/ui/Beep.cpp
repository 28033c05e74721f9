#include "platform/ui/Beep.h"

#include <QApplication>
#include <QMetaObject>
#include <mutex>

namespace platform {
namespace {

std::mutex hookMutex;
std::function<void()> beepHook;

} // namespace

std::function<void()> SetBeepHook(std::function<void()> hook) {
  std::lock_guard lock(hookMutex);
  std::swap(beepHook, hook);
  return hook;
}

void Beep() {
  {
    std::lock_guard lock(hookMutex);
    if (beepHook) {
      beepHook();
      return;
    }
  }
  // QApplication::beep talks to the window system, which only the main thread may do.
  if (auto* app = qApp)
    QMetaObject::invokeMethod(
        app, [] { QApplication::beep(); }, Qt::AutoConnection);
}

} // namespace platform
