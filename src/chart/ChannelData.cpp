#include "chart/ChannelData.h"

#include <algorithm>

namespace chart {

ChannelData::ChannelData() : chunks_(std::make_shared<ChannelSnapshot::ChunkList>()) {
  display_.chunks_ = chunks_;
}

void ChannelData::AddXYPoint(double XValue, double YValue) {
  std::lock_guard lock(dataLock_);
  const std::size_t slot = size_ % ChannelSnapshot::kChunkPoints;
  if (slot == 0) {
    // The list of chunks may be shared with snapshots, which must keep seeing the list they were
    // given: copy it (a pointer per chunk) before adding a chunk to it.
    if (chunks_.use_count() > 1)
      chunks_ = std::make_shared<ChannelSnapshot::ChunkList>(*chunks_);
    chunks_->push_back(std::make_shared_for_overwrite<ChannelSnapshot::Chunk>());
  }
  // Snapshots read only slots below their own size, so writing this slot disturbs none of them.
  ChannelSnapshot::Chunk& chunk = *chunks_->back();
  chunk.x[slot] = XValue;
  chunk.y[slot] = YValue;
  ++size_;
  // Comparisons pass NaN over, so one odd value cannot spoil the axis ranges.
  if (XValue < minX_)
    minX_ = XValue;
  if (XValue > maxX_)
    maxX_ = XValue;
  if (YValue < minY_)
    minY_ = YValue;
  if (YValue > maxY_)
    maxY_ = YValue;
  ++version_;
}

void ChannelData::Clear() {
  std::lock_guard lock(dataLock_);
  chunks_ = std::make_shared<ChannelSnapshot::ChunkList>();
  size_ = 0;
  minX_ = minY_ = kInf;
  maxX_ = maxY_ = -kInf;
  ++version_;
}

int ChannelData::GetDrawSize() const {
  std::lock_guard lock(displayLock_);
  return static_cast<int>(display_.Size());
}

void ChannelData::GetDrawXYData(double* XBuffer, double* YBuffer) const {
  std::lock_guard lock(displayLock_);
  display_.CopyTo(XBuffer, YBuffer);
}

bool ChannelData::Refresh(bool held) {
  std::lock_guard data(dataLock_);
  if (held || version_ == refreshedVersion_)
    return false;
  ChannelSnapshot next;
  next.chunks_ = chunks_;
  next.size_ = size_;
  next.minX_ = minX_;
  next.maxX_ = maxX_;
  next.minY_ = minY_;
  next.maxY_ = maxY_;
  refreshedVersion_ = version_;
  std::lock_guard display(displayLock_);
  display_ = std::move(next);
  return true;
}

ChannelSnapshot ChannelData::Display() const {
  std::lock_guard lock(displayLock_);
  return display_;
}

} // namespace chart
