#pragma once
// A timer with the behaviour the window's handlers rely on: writing Enabled or Interval with the
// value it already has changes nothing; a new value restarts the countdown from that moment; it
// ticks on the main thread while it is enabled, its interval is not 0 and it has a handler.
// Ticks that fall due while the main thread is busy are not queued up.
//
// It runs on QTimer's precise mode: the default coarse mode may fire up to 5 % late, which
// would stretch the hourly save to 63 minutes.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace platform {

class Timer : public QObject {
  Q_OBJECT
public:
  explicit Timer(QObject* parent = nullptr);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t milliseconds);

  void SetOnTimer(std::function<void()> handler);

  // Whether ticks are being delivered now.
  bool IsTicking() const { return timer_.isActive(); }

  // Milliseconds until the next tick, -1 when not ticking.
  int RemainingTime() const { return timer_.remainingTime(); }

  // Delivers one tick at once, as the event loop would.
  void Tick();

private:
  void Restart();

  QTimer timer_;
  bool enabled_ = true;
  std::uint32_t interval_ = 1000;
  std::function<void()> onTimer_;
};

} // namespace platform
