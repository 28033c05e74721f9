#pragma once
// The live video pane (the main window's VLImageDisplay1): paints the newest frame scaled to the
// largest size that fits with its proportions kept, centred on the background. Empty until the
// first frame arrives.
//
// Lives on the main thread. Frames arrive as shared, immutable images over a queued connection;
// the pane only keeps the newest one and schedules one repaint (QWidget::update coalesces them,
// so frames arriving faster than the screen repaints never queue up paints).
#include <QImage>
#include <QWidget>
#include <memory>

namespace tracking {
class ImageBuffer;
}

namespace video {

class VideoPane : public QWidget {
  Q_OBJECT
public:
  explicit VideoPane(QWidget* parent = nullptr);
  ~VideoPane() override;

  // The frame now shown (null before the first). Main thread.
  std::shared_ptr<const tracking::ImageBuffer> CurrentFrame() const { return frame_; }

public slots:
  // Shows frame from the next repaint on; a null frame clears the pane. Main thread.
  void ShowFrame(std::shared_ptr<const tracking::ImageBuffer> frame);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::shared_ptr<const tracking::ImageBuffer> frame_;
};

} // namespace video
