#include "video/FrameQueue.h"
#include "VectorFrame.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

std::uint8_t LevelOf(const video::CapturedFrame& frame) {
  return frame.View().planes[0][0];
}

// A stalled worker must cost frames, not memory: the 121st waiting frame is dropped and counted,
// and the frames kept are the oldest, in order.
TEST(FrameQueue, KeepsAtMost120AndCountsDrops) {
  video::FrameQueue queue;
  ASSERT_EQ(queue.Capacity(), 120u);
  for (int i = 0; i < 125; ++i)
    EXPECT_EQ(queue.Push(test::VectorFrame::Make(static_cast<std::uint8_t>(i))), i < 120) << i;
  EXPECT_EQ(queue.Size(), 120u);
  EXPECT_EQ(queue.DroppedCount(), 5u);

  for (int i = 0; i < 120; ++i) {
    auto frame = queue.Pop();
    ASSERT_TRUE(frame);
    EXPECT_EQ(LevelOf(*frame), i);
  }
  // Room again: the next frame is taken, and the drop count keeps its total.
  EXPECT_TRUE(queue.Push(test::VectorFrame::Make(7)));
  EXPECT_EQ(queue.DroppedCount(), 5u);
}

// Stopping the capture must discard waiting frames, wake a waiting worker and refuse late frames
// from the streaming thread without counting them as overload drops; Open accepts frames again.
TEST(FrameQueue, CloseDiscardsWakesAndRefusesUntilOpened) {
  video::FrameQueue queue;
  queue.Push(test::VectorFrame::Make(1));
  queue.Push(test::VectorFrame::Make(2));

  queue.Close();
  EXPECT_EQ(queue.Size(), 0u);
  EXPECT_EQ(queue.Pop(), nullptr);
  EXPECT_FALSE(queue.Push(test::VectorFrame::Make(3)));
  EXPECT_EQ(queue.DroppedCount(), 0u);

  queue.Open();
  std::unique_ptr<video::CapturedFrame> popped;
  std::thread waiter([&] { popped = queue.Pop(); });
  EXPECT_TRUE(queue.Push(test::VectorFrame::Make(4)));
  waiter.join();
  ASSERT_TRUE(popped);
  EXPECT_EQ(LevelOf(*popped), 4);

  // A worker blocked in Pop on an empty queue is released by Close.
  std::thread blocked([&] { popped = queue.Pop(); });
  queue.Close();
  blocked.join();
  EXPECT_EQ(popped, nullptr);
}

} // namespace
