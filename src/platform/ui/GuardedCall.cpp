/*
 * Runs a callable and turns any exception that leaves it into the default error box and a false
 * result.
 */
#include "platform/ui/GuardedCall.h"

#include "platform/ui/MessageBoxes.h"

#include <exception>

namespace platform {

bool RunGuarded(const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& error) {
    ShowErrorBox(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowErrorBox(QString());
  }
  return false;
}

} // namespace platform
