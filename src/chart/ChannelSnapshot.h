#pragma once
// An immutable view of a channel's points as they were at one moment: the display copy is one.
// Copying a snapshot is cheap: it shares the channel's append-only chunk storage and only reads
// the points that existed when it was taken, which the channel never rewrites. A snapshot may be
// kept and read on any thread after the channel has moved on or been cleared.
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace chart {

class ChannelSnapshot {
public:
  // Points are stored in chunks of this many, so that appending never moves a stored point.
  static constexpr std::size_t kChunkPoints = 4096;

  struct Chunk {
    std::array<double, kChunkPoints> x;
    std::array<double, kChunkPoints> y;
  };
  using ChunkList = std::vector<std::shared_ptr<Chunk>>;

  ChannelSnapshot() = default;

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  double X(std::size_t i) const { return (*chunks_)[i / kChunkPoints]->x[i % kChunkPoints]; }
  double Y(std::size_t i) const { return (*chunks_)[i / kChunkPoints]->y[i % kChunkPoints]; }

  // Chunk access for readers of many points: chunk c holds points c * kChunkPoints onwards.
  std::size_t ChunkCount() const { return (size_ + kChunkPoints - 1) / kChunkPoints; }
  std::span<const double> ChunkX(std::size_t c) const;
  std::span<const double> ChunkY(std::size_t c) const;

  // The smallest and largest coordinates over all points (NaN values are passed over);
  // meaningful only when the snapshot is not empty.
  double MinX() const { return minX_; }
  double MaxX() const { return maxX_; }
  double MinY() const { return minY_; }
  double MaxY() const { return maxY_; }

  // Copies all X values to xs and all Y values to ys, in storage order; each buffer holds at
  // least Size() values.
  void CopyTo(double* xs, double* ys) const;

private:
  friend class ChannelData;

  std::shared_ptr<const ChunkList> chunks_;
  std::size_t size_ = 0;
  double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};

} // namespace chart
