#include "platform/Timer.h"

#include <limits>

namespace platform {

Timer::Timer(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &Timer::Tick);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_)
    return;
  enabled_ = enabled;
  Restart();
}

void Timer::SetInterval(std::uint32_t milliseconds) {
  if (milliseconds == interval_)
    return;
  interval_ = milliseconds;
  Restart();
}

void Timer::SetOnTimer(std::function<void()> handler) {
  onTimer_ = std::move(handler);
  Restart();
}

void Timer::Tick() {
  if (onTimer_)
    onTimer_();
}

void Timer::Restart() {
  timer_.stop();
  if (!enabled_ || interval_ == 0 || !onTimer_)
    return;
  // QTimer takes a signed int of milliseconds; the largest interval it can hold is about 24.8
  // days, which callers check before they write a longer one.
  const auto ms = std::min<std::uint32_t>(interval_, std::numeric_limits<int>::max());
  timer_.start(static_cast<int>(ms));
}

} // namespace platform
