#include "video/VideoPane.h"

#include "video/PaneGeometry.h"

#include <QPainter>

namespace video {

VideoPane::VideoPane(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
}

VideoPane::~VideoPane() = default;

void VideoPane::ShowFrame(std::shared_ptr<const tracking::ImageBuffer> frame) {
  frame_ = std::move(frame);
  update();
}

void VideoPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
}

} // namespace video
