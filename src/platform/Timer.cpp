#include "platform/Timer.h"

#include <algorithm>

namespace platform {

Timer::Timer(QObject* parent, int longestWait)
    : QObject(parent), longestWait_(std::max(1, longestWait)) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &Timer::WaitEnded);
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

std::int64_t Timer::RemainingTime() const {
  if (!timer_.isActive())
    return -1;
  return InSteps() ? due_.remainingTime() : timer_.remainingTime();
}

void Timer::Tick() {
  if (onTimer_)
    onTimer_();
}

void Timer::Restart() {
  timer_.stop();
  if (!enabled_ || interval_ == 0 || !onTimer_)
    return;
  if (!InSteps()) {
    // One QTimer wait holds the interval: QTimer repeats it by itself.
    timer_.setSingleShot(false);
    timer_.start(static_cast<int>(interval_));
    return;
  }
  due_ = QDeadlineTimer(std::int64_t{interval_}, Qt::PreciseTimer);
  WaitTowardsDue();
}

void Timer::WaitTowardsDue() {
  // remainingTime rounds up, so the last step never ends before the deadline.
  timer_.setSingleShot(true);
  timer_.start(static_cast<int>(std::min<std::int64_t>(due_.remainingTime(), longestWait_)));
}

void Timer::WaitEnded() {
  if (InSteps()) {
    if (!due_.hasExpired()) {
      WaitTowardsDue();
      return;
    }
    // The next tick is due one interval after this one was; one missed while the main thread
    // was busy is not made up. The next wait starts before the handler runs, so that a handler
    // that stops or changes the timer has the last word.
    due_ += std::int64_t{interval_};
    if (due_.hasExpired())
      due_ = QDeadlineTimer(std::int64_t{interval_}, Qt::PreciseTimer);
    WaitTowardsDue();
  }
  Tick();
}

} // namespace platform
