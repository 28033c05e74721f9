#include "tracking/ImageBuffer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using tracking::ImageBuffer;

// A write through one copy must never show through another copy of the same frame.
TEST(ImageBufferTest, CopiesShareUntilTheFirstWrite) {
  ImageBuffer in(4, 3, 7);
  ImageBuffer out = in;
  EXPECT_TRUE(out.SharesPixelsWith(in));

  out.SetPixel(1, 2, tracking::kWhite);

  EXPECT_FALSE(out.SharesPixelsWith(in));
  EXPECT_EQ(in.GetGray(1, 2), 7);
  EXPECT_EQ(out.GetGray(1, 2), 255);
  EXPECT_EQ(out.GetGray(0, 0), 7) << "the writer's own pixels start as a copy";

  // A second copy of the written frame is detached again on its own write.
  ImageBuffer third = out;
  third.MutableRow(0)[0] = 1;
  EXPECT_EQ(out.GetGray(0, 0), 7);
}

// Pixels outside the frame and colours a gray frame cannot hold must be refused, not written.
TEST(ImageBufferTest, RefusesOutsidePixelsAndUnequalChannels) {
  ImageBuffer frame(5, 4);
  EXPECT_THROW(frame.GetGray(5, 0), std::out_of_range);
  EXPECT_THROW(frame.GetGray(0, 4), std::out_of_range);
  EXPECT_THROW(frame.SetPixel(5, 0, tracking::kWhite), std::out_of_range);
  EXPECT_THROW(frame.SetPixel(0, 0, tracking::Rgb{255, 0, 0}), std::invalid_argument);
  EXPECT_EQ(frame.GetGray(0, 0), 0);
  frame.SetPixel(4, 3, tracking::Rgb{9, 9, 9});
  EXPECT_EQ(frame.GetGray(4, 3), 9);

  ImageBuffer empty;
  EXPECT_THROW(empty.GetGray(0, 0), std::out_of_range);
  EXPECT_EQ(empty.ConstData(), nullptr);
}

// Steady streaming must not allocate per frame: a buffer held alone keeps its pixels across
// Reset, and pixels let go by the last holder come back for the next frame of that size.
TEST(ImageBufferTest, ResetReusesPixelsAndTheLastHolderGivesThemBack) {
  ImageBuffer frame;
  frame.Reset(997, 13); // a size no other test uses, so the pool's answer is ours
  const std::uint8_t* pixels = frame.ConstData();
  frame.Reset(997, 13);
  EXPECT_EQ(frame.ConstData(), pixels);
  frame.Reset(13, 997); // same bytes, other shape
  EXPECT_EQ(frame.ConstData(), pixels);

  // Shared with a holder (the pane): the next frame must not write into the held pixels...
  auto held = std::make_unique<ImageBuffer>(frame);
  frame.Reset(997, 13);
  EXPECT_NE(frame.ConstData(), pixels);
  EXPECT_EQ(held->ConstData(), pixels);
  // ...and once the holder lets go, those pixels serve a later frame.
  held.reset();
  ImageBuffer next;
  next.Reset(997, 13);
  EXPECT_EQ(next.ConstData(), pixels);
}

// The pane lets go of frames on its own thread while the worker fills the next ones: a store
// handed back to the pool while still held, or reused before the last reader is done, shows up
// as a frame whose pixels changed under its reader.
TEST(ImageBufferTest, FramesLetGoOnAnotherThreadStayIntact) {
  constexpr int kFrames = 3000;
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<ImageBuffer> queue;
  int damaged = 0;

  std::thread pane([&] {
    for (int n = 0; n < kFrames; ++n) {
      ImageBuffer frame;
      {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return !queue.empty(); });
        frame = std::move(queue.front());
        queue.pop_front();
      }
      const auto level = static_cast<std::uint8_t>(n);
      for (std::uint32_t i = 0; i < frame.Width() * frame.Height(); ++i)
        damaged += frame.ConstData()[i] != level ? 1 : 0;
    }
  });

  ImageBuffer worker;
  for (int n = 0; n < kFrames; ++n) {
    worker.Reset(64, 48);
    std::memset(worker.MutableData(), static_cast<std::uint8_t>(n), 64 * 48);
    {
      std::lock_guard lock(mutex);
      queue.push_back(worker); // shared: the next Reset must not write into it
    }
    ready.notify_one();
  }
  pane.join();
  EXPECT_EQ(damaged, 0);
}

} // namespace
