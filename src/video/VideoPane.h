#pragma once
// The live video pane (the main window's VLImageDisplay1): paints the newest frame scaled to the
// largest size that fits with its proportions kept, centred on the background. Empty until the
// first frame arrives.
//
// Lives on the main thread. The capture worker hands frames in with PostFrame as shared,
// immutable images; the pane keeps only the newest one waiting and has at most one queued call
// to itself in flight, so frames that come faster than the main thread takes them replace each
// other instead of piling up. Repaints go through QWidget::update, which the platform coalesces
// to the screen's pace.
#include <QWidget>
#include <atomic>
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

  // Any thread: hands frame to the main thread, which shows it unless a newer frame arrives
  // first. The caller keeps the pane alive while it may call this (the capture joins its worker
  // before the window destroys its widgets).
  void PostFrame(std::shared_ptr<const tracking::ImageBuffer> frame);
  // Any thread: forgets a frame posted but not yet taken (the capture calls it when it stops).
  void DiscardPostedFrame();

  // The frame now shown (null before the first). Main thread.
  std::shared_ptr<const tracking::ImageBuffer> CurrentFrame() const { return frame_; }
  // Frames taken for showing since the pane was made. Main thread.
  quint64 ShownCount() const { return shownCount_; }

public slots:
  // Shows frame from the next repaint on; a null frame clears the pane. Main thread.
  void ShowFrame(std::shared_ptr<const tracking::ImageBuffer> frame);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void TakePostedFrame();

  std::shared_ptr<const tracking::ImageBuffer> frame_;
  quint64 shownCount_ = 0;
  std::atomic<std::shared_ptr<const tracking::ImageBuffer>> posted_;
  std::atomic<bool> takePending_{false};
};

} // namespace video
