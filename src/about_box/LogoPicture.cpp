#include "about_box/LogoPicture.h"

#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

namespace about_box {

LogoPicture::LogoPicture(QWidget* parent) : ClickableLabel(parent) {}

void LogoPicture::setPictureFile(const QString& file) {
  file_ = file;
  picture_ = QImage();
  decoded_ = false;
  update();
}

void LogoPicture::paintEvent(QPaintEvent* event) {
  // Decoding waits for the first paint: a box that is built and freed unseen costs no decode.
  // A file that cannot be decoded leaves the picture empty; the box stays usable without its logo.
  if (!decoded_) {
    decoded_ = true;
    picture_ = QImageReader(file_).read();
  }
  if (picture_.isNull())
    return;
  QPainter painter(this);
  painter.setClipRect(event->rect());
  painter.drawImage(QPoint(0, 0), picture_);
}

} // namespace about_box
