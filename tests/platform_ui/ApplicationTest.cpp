#include "common/ChildProcess.h"

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Writes a few dozen bytes to fd: "(written)", or the system's text for the error that stopped it.
std::string WriteError(int fd) {
  std::string_view bytes = "more than the file may hold, or than the pipe may take";
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0)
      return std::generic_category().message(errno);
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return "(written)";
}

// Catches a write that ends the program instead of failing, which loses every point in memory:
// beyond the file-size limit (SIGXFSZ), or into a pipe whose reader has gone (SIGPIPE). The
// program's start-up, which this runner's main runs too, must leave such a write failing with
// its error for the save to report. Each runs in a forked child, which inherits the start-up's
// dispositions and sets none of its own.
TEST(Application, WritesThatCannotBeDoneFailInsteadOfEndingTheProgram) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("limited.txt").toStdString();
  const std::string pipe = dir.filePath("pipe").toStdString();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    const char* what;
    std::function<std::string()> write;
    const char* error;
  } cases[] = {
      {"beyond the file-size limit",
       [&] {
         if (!test::LimitFileSize(16))
           return std::string("(no file size limit)");
         const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
         return fd < 0 ? std::string("(no file)") : WriteError(fd);
       },
       "File too large"},
      {"into a pipe whose reader has gone",
       [&] {
         const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
         if (reader < 0 || fd < 0)
           return std::string("(no pipe)");
         close(reader);
         return WriteError(fd);
       },
       "Broken pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(test::InChild(c.write), c.error);
  }
}

// Catches a start-up that ignores SIGXFSZ and SIGPIPE rather than catching them: an ignored signal
// stays ignored across exec, so every program the program starts (xdg-open for the about box's
// links, the browser it opens, GStreamer's plugin scanner) would run with them ignored too. A
// program started the way Qt starts xdg-open shows its ignored signals in /proc/self/status.
TEST(Application, ProgramsItStartsGetTheSignalsAtTheirDefaults) {
  QProcess process;
  process.start("grep", {"^SigIgn:", "/proc/self/status"});
  ASSERT_TRUE(process.waitForFinished(10000)) << process.errorString().toStdString();
  const QString line = QString::fromLatin1(process.readAllStandardOutput()).trimmed();
  bool parsed = false;
  const qulonglong ignored = line.section(u':', 1).trimmed().toULongLong(&parsed, 16);
  ASSERT_TRUE(parsed) << line.toStdString();
  EXPECT_EQ(ignored & (1ull << (SIGXFSZ - 1)), 0u) << line.toStdString();
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << line.toStdString();
}

} // namespace
