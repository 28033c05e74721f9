#include "video/CaptureWorker.h"
#include "VectorFrame.h"
#include "video/GenericFilter.h"
#include "video/GrayScaleFilter.h"

#include <gtest/gtest.h>

#include <QThread>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Records what the frame handler and the pane end of the chain see.
struct ChainProbe {
  std::mutex mutex;
  std::vector<int> handled; // first pixel of each frame the handler saw
  std::vector<int> shown;   // first pixel of each frame that reached the pane end
  std::vector<std::thread::id> handlerThreads;
  std::atomic<int> inside{0};
  std::atomic<int> mostInside{0};
};

video::FrameStages StagesFor(ChainProbe& probe, video::GrayScaleFilter& gray,
                             video::GenericFilter& filter) {
  video::FrameStages stages;
  stages.toGray = [&gray](const video::RawFrame& f, tracking::ImageBuffer& out) {
    gray.Process(f, out);
  };
  stages.filter = &filter;
  stages.show = [&probe](std::shared_ptr<const tracking::ImageBuffer> frame) {
    std::lock_guard lock(probe.mutex);
    probe.shown.push_back(frame->GetGray(0, 0));
  };
  filter.OnProcessData = [&probe](const tracking::ImageBuffer& in, tracking::ImageBuffer& out,
                                  bool&) {
    const int now = ++probe.inside;
    probe.mostInside = std::max(probe.mostInside.load(), now);
    const int level = in.GetGray(0, 0);
    {
      std::lock_guard lock(probe.mutex);
      probe.handled.push_back(level);
      probe.handlerThreads.push_back(std::this_thread::get_id());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1)); // widen any overlap
    --probe.inside;
    if (level == 3)
      throw std::runtime_error("handler fails on this frame");
    if (level == 5)
      out.SetPixel(0, 0, tracking::kWhite);
  };
  return stages;
}

// The frame handler must run on the worker (not the main thread, not two at once), see frames
// in arrival order, and an error out of it must drop that frame only; a pixel written by the
// handler reaches the pane while the incoming frame stays as it was.
TEST(CaptureWorker, CarriesFramesInOrderOneAtATimeOnItsOwnThread) {
  video::FrameQueue queue;
  video::GrayScaleFilter gray;
  video::GenericFilter filter;
  ChainProbe probe;
  video::CaptureWorker worker(queue);
  worker.SetStages(StagesFor(probe, gray, filter));

  worker.Start();
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(queue.Push(test::VectorFrame::Make(static_cast<std::uint8_t>(i))));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (worker.HandledCount() < 20 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  worker.Stop();

  std::vector<int> expectedHandled, expectedShown;
  for (int i = 0; i < 20; ++i) {
    expectedHandled.push_back(i);
    if (i != 3)
      expectedShown.push_back(i == 5 ? 255 : i);
  }
  EXPECT_EQ(probe.handled, expectedHandled);
  EXPECT_EQ(probe.shown, expectedShown);
  EXPECT_EQ(probe.mostInside.load(), 1);
  for (auto id : probe.handlerThreads)
    EXPECT_NE(id, std::this_thread::get_id());
}

// Stop must leave no frame half-way: the frame in hand finishes, the waiting ones are dropped,
// and no stage runs after Stop returns, even when frames keep arriving.
TEST(CaptureWorker, StopWaitsForTheFrameInHandAndDropsTheRest) {
  video::FrameQueue queue;
  video::GrayScaleFilter gray;
  video::GenericFilter filter;
  ChainProbe probe;
  video::CaptureWorker worker(queue);
  worker.SetStages(StagesFor(probe, gray, filter));
  std::atomic<bool> handlerStarted{false};
  auto recording = filter.OnProcessData;
  filter.OnProcessData = [&](const tracking::ImageBuffer& in, tracking::ImageBuffer& out,
                             bool& send) {
    handlerStarted = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    recording(in, out, send);
  };

  worker.Start();
  for (int i = 10; i < 60; ++i)
    queue.Push(test::VectorFrame::Make(static_cast<std::uint8_t>(i)));
  while (!handlerStarted)
    std::this_thread::yield();
  worker.Stop();
  EXPECT_EQ(probe.inside.load(), 0);
  const std::size_t handledAtStop = probe.handled.size();
  EXPECT_LT(handledAtStop, 50u);
  EXPECT_EQ(queue.Size(), 0u);

  // Late frames from a streaming thread that has not stopped yet go nowhere.
  queue.Push(test::VectorFrame::Make(99));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(probe.handled.size(), handledAtStop);

  // A new start carries new frames again.
  const auto countAtStop = worker.HandledCount();
  worker.Start();
  queue.Push(test::VectorFrame::Make(100));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (worker.HandledCount() == countAtStop && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  worker.Stop();
  ASSERT_EQ(probe.handled.size(), handledAtStop + 1);
  EXPECT_EQ(probe.handled.back(), 100);
}

// The handler may hold a frame back: SendOutputData false keeps it from the pane.
TEST(GenericFilter, SendOutputDataFalseHoldsTheFrameBack) {
  video::GenericFilter filter;
  const tracking::ImageBuffer frame(4, 2, 9);
  filter.OnProcessData = [](const tracking::ImageBuffer& in, tracking::ImageBuffer& out,
                            bool& send) {
    EXPECT_TRUE(send);
    EXPECT_TRUE(out.SharesPixelsWith(in)); // a shared copy, not yet copied
    send = false;
  };
  EXPECT_FALSE(filter.Process(frame).has_value());
}

} // namespace
