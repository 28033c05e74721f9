#pragma once
// A timer with the behaviour the window's handlers rely on: writing Enabled or Interval with the
// value it already has changes nothing; a new value restarts the countdown from that moment; it
// ticks on the main thread while it is enabled, its interval is not 0 and it has a handler.
// Ticks that fall due while the main thread is busy are not queued up.
//
// The interval is any count of milliseconds in 32 unsigned bits (up to about 49.7 days). QTimer
// takes a signed int, so an interval longer than one QTimer wait is waited for in steps towards a
// deadline, and the tick comes once the whole interval has passed; the next one falls due a whole
// interval after it was due.
//
// It runs on QTimer's precise mode: the default coarse mode may fire up to 5 % late, which
// would stretch the hourly save to 63 minutes.
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <limits>

namespace platform {

class Timer : public QObject {
  Q_OBJECT
public:
  // longestWait: the longest single wait handed to QTimer, in milliseconds; tests pass a small
  // one so that they can see an interval run in steps without waiting weeks.
  explicit Timer(QObject* parent = nullptr, int longestWait = std::numeric_limits<int>::max());

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t milliseconds);

  void SetOnTimer(std::function<void()> handler);

  // Whether ticks are being delivered now.
  bool IsTicking() const { return timer_.isActive(); }

  // Milliseconds until the next tick, -1 when not ticking.
  std::int64_t RemainingTime() const;

  // Delivers one tick at once, as the event loop would.
  void Tick();

private:
  void Restart();
  bool InSteps() const { return interval_ > static_cast<std::uint32_t>(longestWait_); }
  void WaitTowardsDue();
  void WaitEnded();

  QTimer timer_;
  const int longestWait_;
  // When the next tick falls due, while the interval is waited for in steps.
  QDeadlineTimer due_;
  bool enabled_ = true;
  std::uint32_t interval_ = 1000;
  std::function<void()> onTimer_;
};

} // namespace platform
