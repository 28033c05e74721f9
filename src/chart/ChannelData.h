#pragma once
// The chart channel's points, kept twice: the channel data, to which AddXYPoint appends and which
// Clear empties at once, and the display copy, which only Refresh brings up to date and from which
// the chart draws and GetDrawSize / GetDrawXYData read. Points stay in the order they were added;
// none is sorted, merged or dropped.
//
// Each copy has its own lock; Refresh takes both, the channel data's first. The two copies share
// their append-only storage, so a refresh costs the same however many points there are; Clear
// starts new storage and leaves the old one to the display copy until the next refresh.
#include "chart/ChannelSnapshot.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>

namespace chart {

class ChannelData {
public:
  ChannelData();
  ChannelData(const ChannelData&) = delete;
  ChannelData& operator=(const ChannelData&) = delete;

  void AddXYPoint(double XValue, double YValue);
  void Clear();

  // The display copy's point count, 0 when it is empty.
  int GetDrawSize() const;
  // Copies the display copy's X and Y values, in storage order, into buffers of at least
  // GetDrawSize() values each.
  void GetDrawXYData(double* XBuffer, double* YBuffer) const;

  // Makes the display copy equal to the channel data when not held and the channel data changed
  // since the last refresh; returns whether the display copy changed.
  bool Refresh(bool held);

  // The display copy itself, for reading without copying points.
  ChannelSnapshot Display() const;

private:
  static constexpr double kInf = std::numeric_limits<double>::infinity();

  mutable std::mutex dataLock_;
  std::shared_ptr<ChannelSnapshot::ChunkList> chunks_;
  std::size_t size_ = 0;
  double minX_ = kInf, maxX_ = -kInf, minY_ = kInf, maxY_ = -kInf;
  std::uint64_t version_ = 0;
  std::uint64_t refreshedVersion_ = 0;

  mutable std::mutex displayLock_;
  ChannelSnapshot display_;
};

} // namespace chart
