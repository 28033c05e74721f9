#include "platform/Timer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void SpinEventLoop(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Writing the value a timer already has must not restart its countdown: the hourly save counts
// from the first start of sampling, not from a later one.
TEST(Timer, WritingTheSameValueKeepsTheCountdown) {
  platform::Timer timer;
  int ticks = 0;
  timer.SetOnTimer([&] { ++ticks; });
  timer.SetInterval(60);
  ASSERT_TRUE(timer.IsTicking());
  SpinEventLoop(40);
  timer.SetInterval(60);
  timer.SetEnabled(true);
  SpinEventLoop(40);
  EXPECT_GE(ticks, 1) << "the countdown was restarted by writing unchanged values";
}

// A new value restarts the countdown; a timer without handler, disabled or with interval 0 does
// not tick.
TEST(Timer, TicksOnlyWhenEnabledWithIntervalAndHandler) {
  platform::Timer timer;
  EXPECT_FALSE(timer.IsTicking()) << "no handler yet";
  timer.SetOnTimer([] {});
  EXPECT_TRUE(timer.IsTicking());
  timer.SetInterval(0);
  EXPECT_FALSE(timer.IsTicking());
  timer.SetInterval(5);
  EXPECT_TRUE(timer.IsTicking());
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.IsTicking());
  EXPECT_EQ(timer.Interval(), 5u);
}

} // namespace
