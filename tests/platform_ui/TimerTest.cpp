#include "platform/Timer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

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

// Catches a long interval that the timer cannot hold: QTimer takes a signed int of milliseconds
// (about 24.8 days), and an interval cut to that would tick weeks early or not at all. Every
// interval of 32 unsigned bits must be waited for whole, and stop when the timer is disabled.
TEST(Timer, WaitsForEveryThirtyTwoBitInterval) {
  const std::uint32_t intervals[] = {2147483647u, 2147483648u, 2147520000u, 4294967000u,
                                     4294967295u};
  for (const std::uint32_t interval : intervals) {
    SCOPED_TRACE(interval);
    platform::Timer timer;
    timer.SetOnTimer([] {});
    timer.SetInterval(interval);
    ASSERT_TRUE(timer.IsTicking());
    EXPECT_LE(timer.RemainingTime(), std::int64_t{interval});
    EXPECT_GT(timer.RemainingTime(), std::int64_t{interval} - 1000);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.IsTicking());
    EXPECT_EQ(timer.RemainingTime(), -1);
  }
}

// Catches an interval longer than one wait that ticks at the end of its first wait, drifts by the
// rounding of each wait, or never ticks: with waits of at most 20 ms, an interval of 70 ms runs in
// steps, and each tick comes no earlier than a whole interval after the one before.
TEST(Timer, RunsALongIntervalInSteps) {
  platform::Timer timer(nullptr, 20);
  QElapsedTimer clock;
  std::vector<qint64> ticks;
  QEventLoop loop;
  timer.SetOnTimer([&] {
    ticks.push_back(clock.elapsed());
    if (ticks.size() == 2) {
      timer.SetEnabled(false);
      loop.quit();
    }
  });
  clock.start();
  timer.SetInterval(70);
  ASSERT_LE(timer.RemainingTime(), 70);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit); // only a guard against a timer that hangs
  loop.exec();
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_GE(ticks[0], 70);
  EXPECT_GE(ticks[1], 140);
  EXPECT_FALSE(timer.IsTicking());
}

} // namespace
