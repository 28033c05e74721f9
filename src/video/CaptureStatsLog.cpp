/*
 * Appends one line of counters per call to a text file: the constructor starts the clock and the
 * timer and writes a first line, each timeout writes another, and the destructor writes a last
 * one. Each line reads the worker's, queue's and source's counters as they stand then.
 */
#include "video/CaptureStatsLog.h"

#include "video/CaptureSource.h"

#include <QFile>
#include <chrono>

namespace video {

CaptureStatsLog::CaptureStatsLog(const CaptureSource& source, const QString& fileName)
    : source_(source), fileName_(fileName) {
  // Started before the first line, so that line reads elapsed_s=0.0.
  elapsed_.start();
  // A coarse timer is good enough: each line says when it was written.
  connect(&timer_, &QTimer::timeout, this, &CaptureStatsLog::WriteLine);
  timer_.start(kIntervalMs);
  WriteLine();
}

CaptureStatsLog::~CaptureStatsLog() {
  WriteLine();
}

std::unique_ptr<CaptureStatsLog> CaptureStatsLog::FromEnvironment(const CaptureSource& source) {
  const QString fileName = qEnvironmentVariable("ORVELLA_STATS_FILE");
  if (fileName.isEmpty())
    return nullptr;
  return std::make_unique<CaptureStatsLog>(source, fileName);
}

void CaptureStatsLog::WriteLine() {
  const double cpuSeconds = std::chrono::duration<double>(source_.Worker().CpuTime()).count();
  const QString line =
      QStringLiteral("elapsed_s=%1 handled=%2 dropped=%3 failed=%4 worker_cpu_s=%5 reopened=%6\n")
          .arg(static_cast<double>(elapsed_.elapsed()) / 1000.0, 0, 'f', 1)
          .arg(source_.Worker().HandledCount())
          .arg(source_.Queue().DroppedCount())
          .arg(source_.Worker().FailedCount())
          .arg(cpuSeconds, 0, 'f', 6)
          .arg(source_.ReopenCount());
  // Opened and closed for each line; when opening fails, that line is lost without a report.
  QFile file(fileName_);
  if (file.open(QIODevice::WriteOnly | QIODevice::Append))
    file.write(line.toUtf8());
}

} // namespace video
