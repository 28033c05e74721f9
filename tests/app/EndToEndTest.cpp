#include "DriverSession.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using test::ReadAll;

// The whole program as a user runs it, on a real X server: the spot's column must reach the
// chart, Ctrl+S must write it as "mm/dd/yy hh:mm:ssAM, 109.5" lines under a default name beside
// the program, File > Open... must read that file back exactly (saving it again gives the same
// bytes), the about box must open twice from the keyboard alone (Alt+H, A, Return), and closing
// the window must end the program with 0. Catches breaks anywhere on the road from the camera to
// the file and back that tests of single layers cannot see: the capture not starting in the
// program, the window's wiring, the shortcut, the shared dialog; and a closed box that leaves no
// window of the program with the keyboard, which shows only on an X server without a window
// manager.
TEST(EndToEnd, SamplesTheSpotSavesItAndOpensItAgain) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  const test::DriverSession session = test::RunDriver(QStringLiteral("session"), out.path(), 200);
  ASSERT_TRUE(session.ended) << "the driver did not end";
  const QJsonObject& result = session.result;
  test::RemoveFile saved{result.value(QStringLiteral("saved")).toString()};
  ASSERT_FALSE(result.isEmpty()) << session.printed.toStdString();
  ASSERT_FALSE(result.contains(QStringLiteral("error")))
      << result.value(QStringLiteral("error")).toString().toStdString();
  EXPECT_EQ(result.value(QStringLiteral("exitCode")).toInt(-1), 0);

  // The test camera's square has columns 100 to 119, so the spot's mean column is 109.5 (and its
  // mean row 49.5, which must not be what is sampled). The program runs with the C.UTF-8 locale:
  // month first, "/" and ":", AM and PM, "." for decimals, and a UTF-8 file starts with its
  // byte-order mark.
  const QByteArray bytes = ReadAll(saved.path);
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << saved.path.toStdString();
  ASSERT_TRUE(bytes.endsWith("\r\n"));
  QList<QByteArray> lines = bytes.mid(3).split('\n');
  lines.removeLast(); // what follows the last line end: nothing
  EXPECT_GE(lines.size(), 3) << "the sample at the start and one a second after";
  const QRegularExpression pattern(
      QStringLiteral(R"(^(\d\d/\d\d/\d\d \d\d:\d\d:\d\d[AP]M), 109\.5\r$)"));
  const auto started = QDateTime::fromSecsSinceEpoch(
      static_cast<qint64>(result.value(QStringLiteral("started")).toDouble()));
  const auto ended = QDateTime::fromSecsSinceEpoch(
      static_cast<qint64>(result.value(QStringLiteral("ended")).toDouble()) + 1);
  QDateTime previous = started;
  for (const QByteArray& line : lines) {
    const auto match = pattern.match(QString::fromLatin1(line));
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();
    // Two-digit years read in this century; the time is local, like the program's.
    QDateTime when =
        QDateTime::fromString(match.captured(1), QStringLiteral("MM/dd/yy hh:mm:ssAP"));
    when = when.addYears(100 * ((started.date().year() - when.date().year() + 50) / 100));
    EXPECT_GE(when, previous) << line.toStdString();
    EXPECT_LE(when, ended) << line.toStdString();
    previous = when;
  }

  EXPECT_EQ(ReadAll(result.value(QStringLiteral("savedAgain")).toString()), bytes)
      << "the points read back must be the points saved";
}

} // namespace
