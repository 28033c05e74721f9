#pragma once
// The system's default sound, for a value that is refused or a frame whose cross hairs could not be
// drawn. Safe to call from any thread: the sound itself is made on the main thread.
#include <functional>

namespace platform {

void Beep();

// Tests observe beeps through a hook (called on the thread that beeps); an empty one restores
// the real sound. Returns the previous hook.
std::function<void()> SetBeepHook(std::function<void()> hook);

} // namespace platform
