#include "video/VideoPane.h"

#include "tracking/ImageBuffer.h"
#include "video/PaneGeometry.h"

#include <QImage>
#include <QPainter>

namespace video {

VideoPane::VideoPane(QWidget* parent) : QWidget(parent) {
  // paintEvent fills every pixel itself
  setAttribute(Qt::WA_OpaquePaintEvent);
}

VideoPane::~VideoPane() = default;

void VideoPane::PostFrame(std::shared_ptr<const tracking::ImageBuffer> frame) {
  posted_.store(std::move(frame));
  if (!takePending_.exchange(true))
    QMetaObject::invokeMethod(this, &VideoPane::TakePostedFrame, Qt::QueuedConnection);
}

void VideoPane::DiscardPostedFrame() {
  posted_.store(nullptr);
}

void VideoPane::TakePostedFrame() {
  // Clear the flag before taking, so a frame posted meanwhile queues a call of its own.
  takePending_.store(false);
  if (auto frame = posted_.exchange(nullptr))
    ShowFrame(std::move(frame));
}

void VideoPane::ShowFrame(std::shared_ptr<const tracking::ImageBuffer> frame) {
  frame_ = std::move(frame);
  ++shownCount_;
  update();
}

void VideoPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (!frame_ || frame_->IsEmpty())
    return;
  const QSize frameSize(static_cast<int>(frame_->Width()), static_cast<int>(frame_->Height()));
  const QRect target = FitFrameInPane(frameSize, size());
  if (target.isEmpty())
    return;
  // A view of the frame's pixels, no copy: the frame is immutable and frame_ keeps it alive for
  // the whole paint.
  const QImage image(frame_->ConstData(), frameSize.width(), frameSize.height(),
                     static_cast<qsizetype>(frame_->Stride()), QImage::Format_Grayscale8);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != frameSize);
  painter.drawImage(target, image);
}

} // namespace video
