#include "chart/ChannelData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Points {
  std::vector<double> x, y;
};

Points Read(const chart::ChannelData& data) {
  const int n = data.GetDrawSize();
  Points p{std::vector<double>(n), std::vector<double>(n)};
  data.GetDrawXYData(p.x.data(), p.y.data());
  return p;
}

// Catches a display copy that follows the channel data before a refresh, or during a held one.
TEST(ChannelData, DisplayCopyChangesOnlyOnRefreshThatIsNotHeld) {
  chart::ChannelData data;
  data.AddXYPoint(1, 10);
  EXPECT_EQ(data.GetDrawSize(), 0);

  EXPECT_FALSE(data.Refresh(true));
  EXPECT_EQ(data.GetDrawSize(), 0);

  EXPECT_TRUE(data.Refresh(false));
  EXPECT_EQ(data.GetDrawSize(), 1);
  EXPECT_FALSE(data.Refresh(false)) << "nothing changed since the last refresh";

  data.Clear();
  EXPECT_EQ(data.GetDrawSize(), 1) << "Clear empties the channel data, not the display copy";
  data.AddXYPoint(2, 20);
  EXPECT_FALSE(data.Refresh(true));
  EXPECT_EQ(Read(data).x, std::vector<double>{1});
  EXPECT_TRUE(data.Refresh(false));
  EXPECT_EQ(Read(data).x, std::vector<double>{2});

  data.Clear();
  EXPECT_TRUE(data.Refresh(false)) << "a Clear alone is a change";
  EXPECT_EQ(data.GetDrawSize(), 0);
}

// Catches points reordered, lost or duplicated across chunk borders and across refreshes that
// share storage with a growing channel.
TEST(ChannelData, KeepsEveryPointInCallOrderAcrossChunks) {
  chart::ChannelData data;
  const int n = 3 * static_cast<int>(chart::ChannelSnapshot::kChunkPoints) + 17;
  std::vector<double> xs, ys;
  for (int i = 0; i < n; ++i) {
    // X runs backwards and repeats: nothing may be sorted or merged.
    const double x = (n - i) / 2;
    const double y = i * 0.5;
    data.AddXYPoint(x, y);
    xs.push_back(x);
    ys.push_back(y);
    if (i % 1000 == 0)
      data.Refresh(false);
  }
  const chart::ChannelSnapshot before = data.Display();
  data.Refresh(false);
  const Points p = Read(data);
  EXPECT_EQ(p.x, xs);
  EXPECT_EQ(p.y, ys);

  // An older snapshot keeps reading exactly what it held while the channel grows and clears.
  const std::size_t oldSize = before.Size();
  for (int i = 0; i < 5000; ++i)
    data.AddXYPoint(-1, -1);
  data.Clear();
  data.Refresh(false);
  ASSERT_EQ(before.Size(), oldSize);
  for (std::size_t i = 0; i < oldSize; ++i)
    ASSERT_EQ(before.X(i), xs[i]) << i;
  EXPECT_EQ(data.GetDrawSize(), 0);
}

// Catches extremes that ignore part of the data or are not reset by Clear.
TEST(ChannelData, DisplayCarriesTheExtremesOfItsPoints) {
  chart::ChannelData data;
  data.AddXYPoint(5, 100);
  data.AddXYPoint(-3, 250);
  data.AddXYPoint(9, 7);
  data.Refresh(false);
  chart::ChannelSnapshot s = data.Display();
  EXPECT_EQ(s.MinX(), -3);
  EXPECT_EQ(s.MaxX(), 9);
  EXPECT_EQ(s.MinY(), 7);
  EXPECT_EQ(s.MaxY(), 250);

  data.Clear();
  data.AddXYPoint(1, 1);
  data.AddXYPoint(2, 2);
  data.Refresh(false);
  s = data.Display();
  EXPECT_EQ(s.MinX(), 1);
  EXPECT_EQ(s.MaxY(), 2);
}

} // namespace
