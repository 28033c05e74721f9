/*
 * Cuts each chunk's span to the points the snapshot holds. CopyTo walks the chunks in order, so
 * the buffers get points in storage order.
 */
#include "chart/ChannelSnapshot.h"

#include <algorithm>

namespace chart {

namespace {
// Full chunks give kChunkPoints and the last gives the rest: size 5000, chunk 1 gives min(4096,
// 5000 − 4096) = 904. c must be below ChunkCount().
std::size_t PointsInChunk(std::size_t size, std::size_t c) {
  return std::min(ChannelSnapshot::kChunkPoints, size - c * ChannelSnapshot::kChunkPoints);
}
} // namespace

std::span<const double> ChannelSnapshot::ChunkX(std::size_t c) const {
  return {(*chunks_)[c]->x.data(), PointsInChunk(size_, c)};
}

std::span<const double> ChannelSnapshot::ChunkY(std::size_t c) const {
  return {(*chunks_)[c]->y.data(), PointsInChunk(size_, c)};
}

void ChannelSnapshot::CopyTo(double* xs, double* ys) const {
  for (std::size_t c = 0; c < ChunkCount(); ++c) {
    const auto cx = ChunkX(c);
    const auto cy = ChunkY(c);
    // std::copy returns the end of what it wrote, so the next chunk continues right after.
    xs = std::copy(cx.begin(), cx.end(), xs);
    ys = std::copy(cy.begin(), cy.end(), ys);
  }
}

} // namespace chart
