#pragma once
// Runs the real program through a mode of window_driver.py ("session", "sizelimit") on an X
// server of its own (see that script for what each mode does) and hands back what the driver
// printed.
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace test {

struct DriverSession {
  QJsonObject result; // the driver's JSON object; empty when it printed none
  QByteArray printed; // all it printed on both channels, for a failure's message
  bool ended = false; // false: the driver did not end in time
};

// firstDisplay: where xvfb-run starts looking for a free display; runners that may start at the
// same time pass numbers far apart. extraArguments go after the program and the output folder.
DriverSession RunDriver(const QString& mode, const QString& outputFolder, int firstDisplay,
                        const QStringList& extraArguments = {});

QByteArray ReadAll(const QString& path);

// Deletes the data file that the program saved beside itself, however the test ends.
struct RemoveFile {
  QString path;
  ~RemoveFile();
};

} // namespace test
