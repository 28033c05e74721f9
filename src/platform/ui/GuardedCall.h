#pragma once
// The one place where an error that a handler lets out ends: the default error box shows it and
// the program goes on. Used by the application object for every event it delivers, so a control's
// handler, a menu command and a timer tick all end here.
#include <functional>

namespace platform {

// Runs fn; an exception that leaves it is shown in the default error box. Returns false then.
bool RunGuarded(const std::function<void()>& fn);

} // namespace platform
