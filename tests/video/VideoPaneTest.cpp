#include "video/VideoPane.h"
#include "tracking/ImageBuffer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <thread>

namespace {

// A worker faster than the screen must not pile up calls (each holding a frame) on the main
// thread: however many frames are posted before the main thread looks, one is taken, the newest.
TEST(VideoPane, PostedFramesCoalesceToTheNewest) {
  video::VideoPane pane;
  std::thread worker([&] {
    for (int level = 1; level <= 200; ++level)
      pane.PostFrame(std::make_shared<const tracking::ImageBuffer>(4, 4, level));
  });
  worker.join();
  QCoreApplication::processEvents();
  ASSERT_NE(pane.CurrentFrame(), nullptr);
  EXPECT_EQ(pane.CurrentFrame()->GetGray(0, 0), 200);
  EXPECT_EQ(pane.ShownCount(), 1u);

  // A frame posted and then discarded (the capture stopped) is never shown.
  pane.PostFrame(std::make_shared<const tracking::ImageBuffer>(4, 4, 7));
  pane.DiscardPostedFrame();
  QCoreApplication::processEvents();
  EXPECT_EQ(pane.CurrentFrame()->GetGray(0, 0), 200);
}

// The pane must draw the frame at the fitted place and size with its proportions kept, and only
// background around it and before the first frame.
TEST(VideoPane, PaintsTheFrameFittedAndCentred) {
  video::VideoPane pane;
  pane.resize(200, 100);
  const QColor background = pane.palette().window().color();

  QImage empty = pane.grab().toImage();
  EXPECT_EQ(empty.pixelColor(100, 50), background);

  pane.ShowFrame(std::make_shared<const tracking::ImageBuffer>(10, 10, 255));
  const QImage painted = pane.grab().toImage();
  // A square frame in a 200 x 100 pane fills the middle 100 x 100.
  EXPECT_EQ(painted.pixelColor(50, 0), QColor(Qt::white));
  EXPECT_EQ(painted.pixelColor(149, 99), QColor(Qt::white));
  EXPECT_EQ(painted.pixelColor(49, 50), background);
  EXPECT_EQ(painted.pixelColor(150, 50), background);
}

} // namespace
