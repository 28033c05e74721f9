/*
 * Runs the real program through window_driver.py under xvfb-run, with the test camera set in its
 * environment, and collects the driver's JSON result and everything it printed. Small helpers read
 * a whole file and remove a saved file when a test ends.
 */
#include "DriverSession.h"

#include "common/TestCamera.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

namespace test {

DriverSession RunDriver(const QString& mode, const QString& outputFolder, int firstDisplay,
                        const QStringList& extraArguments) {
  QProcess driver;
  auto env = QProcessEnvironment::systemEnvironment();
  // The program takes its camera from this variable, so it films the test camera's spot.
  env.insert(QStringLiteral("ORVELLA_CAMERA"), QString::fromLatin1(kSpotCamera));
  driver.setProcessEnvironment(env);
  driver.setProcessChannelMode(QProcess::SeparateChannels);
  // xvfb-run -a looks for a free display from -n on; starting away from its default 99 and apart
  // from the other runners keeps runs that start together off the same display.
  const QString display = QString::number(firstDisplay + QCoreApplication::applicationPid() % 500);
  // With firstDisplay 200 and pid 1234, the search starts at display 434.
  driver.start(QStringLiteral("xvfb-run"),
               QStringList{QStringLiteral("-a"), QStringLiteral("-n"), display,
                           QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                           QStringLiteral("python3"),
                           QStringLiteral(ORVELLA_TEST_DIR "/window_driver.py"), mode,
                           QStringLiteral(ORVELLA_BINARY), outputFolder}
                   + extraArguments);
  DriverSession session;
  // This is false when the driver has not finished within 90 seconds.
  session.ended = driver.waitForFinished(90000);
  const QByteArray output = driver.readAllStandardOutput();
  // Output that is not a JSON object gives an empty object.
  session.result = QJsonDocument::fromJson(output).object();
  session.printed = output + driver.readAllStandardError();
  return session;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  // An unreadable file yields empty bytes, just like an empty file.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

RemoveFile::~RemoveFile() {
  // An empty path, such as when the driver reported no "saved" file, removes nothing.
  if (!path.isEmpty())
    QFile::remove(path);
}

} // namespace test
