#include "DriverSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using test::ReadAll;

// Catches a save that ends the program: under a file-size limit, "Save Data As..." over an
// existing file ended the real program with SIGXFSZ, with no message, every point gone and the
// new file's temporary left beside the old one. The program, started with the signal at its
// default, must show its error box and live on; the old file keeps its bytes, nothing is left
// beside it, and once the limit is lifted a save still writes the points the chart kept.
TEST(EndToEnd, SaveBeyondTheFileSizeLimitShowsTheErrorAndKeepsThePoints) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  const QString target = out.filePath(QStringLiteral("target.txt"));
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old bytes\r\n");
  }
  // Displays of its own, away from the other end-to-end tests'.
  const test::DriverSession session =
      test::RunDriver(QStringLiteral("sizelimit"), out.path(), 1200);
  ASSERT_TRUE(session.ended) << "the driver did not end";
  const QJsonObject& result = session.result;
  ASSERT_FALSE(result.isEmpty()) << session.printed.toStdString();
  EXPECT_FALSE(result.contains(QStringLiteral("error")))
      << result.value(QStringLiteral("error")).toString().toStdString();
  EXPECT_EQ(result.value(QStringLiteral("exitCode")).toInt(-1), 0);

  EXPECT_EQ(ReadAll(target), "old bytes\r\n");
  EXPECT_EQ(QDir(out.path())
                .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)
                .join(u' ')
                .toStdString(),
            "after.txt target.txt");
  // The chart kept its points: the sample at the start and those a second apart until sampling
  // stopped, before the failed save.
  const QByteArray after = ReadAll(out.filePath(QStringLiteral("after.txt")));
  EXPECT_TRUE(after.startsWith("\xEF\xBB\xBF"));
  EXPECT_GE(after.count("109.5\r\n"), 3) << after.toStdString();
}

} // namespace
