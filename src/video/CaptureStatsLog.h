#pragma once
// Capture counters for long runs: once a minute, one line with the frames the worker handled and
// failed, the frames the queue dropped, the worker's CPU time and the stream's reopenings, appended
// to a text file; one more line when the log is destroyed. The program writes nothing of the kind
// unless the environment variable ORVELLA_STATS_FILE names that file.
//
// Main thread: the lines are written from a timer of the thread that owns the capture. The log
// does not own the source, which must outlive it.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

namespace video {

class CaptureSource;

class CaptureStatsLog : public QObject {
  Q_OBJECT
public:
  static constexpr int kIntervalMs = 60'000;

  // Writes a first line at once, then one every interval.
  CaptureStatsLog(const CaptureSource& source, const QString& fileName);
  ~CaptureStatsLog() override; // writes a last line

  // A log into the file that ORVELLA_STATS_FILE names; none when it is unset or empty.
  static std::unique_ptr<CaptureStatsLog> FromEnvironment(const CaptureSource& source);

  // Appends one line now, e.g.
  // "elapsed_s=60.0 handled=1800 dropped=0 failed=0 worker_cpu_s=1.234567 reopened=0".
  // A file that cannot be written is passed over: counting must never disturb the capture.
  void WriteLine();

private:
  const CaptureSource& source_;
  QString fileName_;
  QElapsedTimer elapsed_;
  QTimer timer_;
};

} // namespace video
