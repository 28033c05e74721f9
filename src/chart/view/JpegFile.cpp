#include "chart/view/JpegFile.h"

#include "platform/AppError.h"
#include "platform/WriteAll.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace chart::view {

namespace {

// The system's reason text without the blanks, line breaks and full stops at its end, since the
// message puts its own full stop after it.
QString ReasonText(int error) {
  QString reason = QString::fromLocal8Bit(std::strerror(error));
  while (!reason.isEmpty() && (reason.back().isSpace() || reason.back() == u'.'))
    reason.chop(1);
  return reason;
}

[[noreturn]] void ThrowWriteError() {
  throw platform::AppError("Stream write error");
}

} // namespace

JpegFile::JpegFile(const QString& fileName) {
  // Opened by hand rather than through QFile so that the error number, and with it the system's
  // own reason text, is at hand for the message. Like the data files, a pipe or a device is never
  // waited on: without O_NONBLOCK, opening a pipe that nobody reads would hold the window until
  // someone did; with it, that open fails at once (ENXIO), and a reader that stops taking the
  // bytes fails the write after a second rather than holding the window.
  fd_ = ::open(QFile::encodeName(fileName).constData(),
               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd_ < 0) {
    const int error = errno;
    const QString message = QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QFileInfo(fileName).absoluteFilePath(), ReasonText(error));
    throw platform::AppError(message.toStdString());
  }
}

JpegFile::~JpegFile() {
  if (fd_ >= 0)
    ::close(fd_);
}

void JpegFile::Write(const QImage& picture) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kQuality);
    // Baseline, as picture viewers of every age read it.
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888)))
      throw platform::AppError(writer.errorString().toStdString());
  }
  if (platform::WriteAll(fd_,
                         std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))
      != 0)
    ThrowWriteError();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0)
    ThrowWriteError();
}

} // namespace chart::view
