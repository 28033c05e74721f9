/*
 * Checks that the capture statistics log reports the worker thread's own figures. A filter burns a
 * fixed amount of thread CPU time per frame while the main thread burns extra time of its own, and
 * the log file must then hold exactly two lines whose fields match the worker's counts. Helpers
 * read the per-thread CPU clock, spin on it, and parse the "key=value" lines.
 */
#include "video/CaptureStatsLog.h"
#include "video/CaptureSource.h"
#include "video/GenericFilter.h"
#include "video/GrayScaleFilter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <thread>

namespace {

using namespace std::chrono_literals;

// CLOCK_THREAD_CPUTIME_ID counts only the calling thread's CPU time, e.g. tv_sec 2 and tv_nsec
// 500000000 give 2.5.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Spins rather than sleeps, because time spent sleeping would not advance this thread's CPU clock.
void BurnCpu(double seconds) {
  const double end = ThreadCpuSeconds() + seconds;
  while (ThreadCpuSeconds() < end) {
  }
}

// An item without exactly one '=' is skipped, a repeated key keeps its last value, and a value
// that is not a number reads as 0.
std::map<std::string, double> Fields(const QByteArray& line) {
  std::map<std::string, double> fields;
  for (const QByteArray& item : line.split(' ')) {
    const auto parts = item.split('=');
    if (parts.size() == 2)
      fields[parts[0].toStdString()] = parts[1].toDouble();
  }
  return fields;
}

// The long-run figures must be the worker's own: its CPU time (not the process's or the main
// thread's), the frames it handled, and a last line when the program ends, written after the
// capture has stopped. Without ORVELLA_STATS_FILE the program writes nothing.
TEST(CaptureStatsLog, CountsTheWorkersFramesAndCpuTimeAndWritesALastLine) {
  // Cleared first so the null check does not depend on the environment the test was started with.
  unsetenv("ORVELLA_STATS_FILE");
  video::CaptureSource source;
  EXPECT_EQ(video::CaptureStatsLog::FromEnvironment(source), nullptr);

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("stats.txt"));
  setenv("ORVELLA_CAMERA",
         "videotestsrc is-live=true ! video/x-raw,width=32,height=24,framerate=30/1", 1);
  setenv("ORVELLA_STATS_FILE", path.toLocal8Bit().constData(), 1);
  video::GrayScaleFilter gray;
  video::GenericFilter filter;
  constexpr double kPerFrame = 0.01;
  filter.OnProcessData = [](const tracking::ImageBuffer&, tracking::ImageBuffer&, bool&) {
    BurnCpu(kPerFrame);
  };
  video::FrameStages stages;
  stages.toGray = [&gray](const video::RawFrame& frame, tracking::ImageBuffer& out) {
    gray.Process(frame, out);
  };
  stages.filter = &filter;
  source.SetStages(std::move(stages));
  {
    auto log = video::CaptureStatsLog::FromEnvironment(source);
    ASSERT_NE(log, nullptr);
    source.Start();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The loop also ends at the deadline; too few frames then fail the later check that handled is
    // at least 10.
    while (source.Worker().HandledCount() < 10 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(5ms);
    BurnCpu(0.3); // the main thread's time must not count
    source.Stop();
  }
  unsetenv("ORVELLA_STATS_FILE");
  unsetenv("ORVELLA_CAMERA");

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
  ASSERT_EQ(lines.size(), 2) << "a line at start and one at the end";
  const auto first = Fields(lines[0]);
  EXPECT_EQ(first.at("handled"), 0);
  const auto last = Fields(lines[1]);
  const double handled = last.at("handled");
  EXPECT_GE(handled, 10);
  EXPECT_EQ(handled, static_cast<double>(source.Worker().HandledCount()));
  EXPECT_EQ(last.at("dropped"), 0);
  EXPECT_EQ(last.at("failed"), 0);
  EXPECT_EQ(last.at("reopened"), 0);
  // With 12 frames handled, worker_cpu_s must lie in [0.108, 0.37); the main thread's 0.3 s, if
  // counted, would push it past 0.37.
  EXPECT_GE(last.at("worker_cpu_s"), handled * kPerFrame * 0.9);
  EXPECT_LT(last.at("worker_cpu_s"), handled * kPerFrame + 0.25);
}

} // namespace
