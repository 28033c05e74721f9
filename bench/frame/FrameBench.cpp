// The worker's cost per frame: gray from 32-bit BGRx, a non-zero brightness, the threshold cut
// with a spot in view and both cross hairs, with the previous picture still held by the pane.
// The baseline is a memcpy of the same camera frame in the same run, since absolute times drift
// on shared machines. Allocations are counted through a replaced operator new and reported per
// frame: steady streaming should make none.
#include "tracking/ImageBuffer.h"
#include "tracking/SpotAnalysis.h"
#include "video/BrightnessFilter.h"
#include "video/GrayScaleFilter.h"
#include "video/RawFrame.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// A dim, noisy room with one bright spot a little off the middle.
struct CameraFrame {
  std::vector<std::uint8_t> pixels;
  video::RawFrame view;

  CameraFrame(std::uint32_t width, std::uint32_t height) : pixels(std::size_t{width} * height * 4) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(0, 90);
    const double cx = width * 0.6, cy = height * 0.4, radius = height / 20.0;
    for (std::uint32_t y = 0; y < height; ++y) {
      for (std::uint32_t x = 0; x < width; ++x) {
        std::uint8_t* p = &pixels[(std::size_t{y} * width + x) * 4];
        const double d = std::hypot(x - cx, y - cy);
        const int level = d < radius ? 250 : noise(random);
        p[0] = static_cast<std::uint8_t>(level);
        p[1] = static_cast<std::uint8_t>(level);
        p[2] = static_cast<std::uint8_t>(level);
        p[3] = 255;
      }
    }
    view.format = video::PixelFormat::BGRx;
    view.width = width;
    view.height = height;
    view.planes[0] = pixels.data();
    view.strides[0] = static_cast<std::ptrdiff_t>(width) * 4;
  }
};

void Memcpy(benchmark::State& state) {
  const CameraFrame camera(static_cast<std::uint32_t>(state.range(0)),
                           static_cast<std::uint32_t>(state.range(1)));
  std::vector<std::uint8_t> copy(camera.pixels.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), camera.pixels.data(), camera.pixels.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * camera.pixels.size()));
}

void FramePath(benchmark::State& state) {
  const CameraFrame camera(static_cast<std::uint32_t>(state.range(0)),
                           static_cast<std::uint32_t>(state.range(1)));
  const video::GrayScaleFilter gray;
  video::BrightnessFilter brightness;
  brightness.SetBrightness(static_cast<float>(-100 / 1000.0));
  tracking::ImageBuffer frame;
  tracking::ImageBuffer shown; // the picture the pane still holds
  std::int64_t spots = 0;

  auto runOnce = [&] {
    gray.Process(camera.view, frame);
    brightness.Process(frame);
    tracking::ImageBuffer out = frame; // the handler's outgoing frame, shared at first
    if (const auto centre = tracking::FindSpot(out, 125)) {
      ++spots;
      tracking::DrawVerticalCrossHair(tracking::RoundHalfEven(centre->x), out);
      tracking::DrawHorizontalCrossHair(tracking::RoundHalfEven(centre->y), out);
    }
    shown = std::move(out);
  };
  runOnce(); // warm the pool: the first frames allocate their pixels
  runOnce();

  const long before = gAllocations.load();
  for (auto _ : state) {
    runOnce();
    benchmark::DoNotOptimize(shown.ConstData());
  }
  const long allocations = gAllocations.load() - before;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["spot_found"] = spots > 0 ? 1 : 0;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * camera.pixels.size()));
}

// The stages on their own, to see where the time goes.
void GrayOnly(benchmark::State& state) {
  const CameraFrame camera(static_cast<std::uint32_t>(state.range(0)),
                           static_cast<std::uint32_t>(state.range(1)));
  tracking::ImageBuffer frame;
  for (auto _ : state) {
    video::GrayScaleFilter().Process(camera.view, frame);
    benchmark::DoNotOptimize(frame.ConstData());
  }
}

void BrightnessOnly(benchmark::State& state) {
  tracking::ImageBuffer frame(static_cast<std::uint32_t>(state.range(0)),
                              static_cast<std::uint32_t>(state.range(1)), 60);
  video::BrightnessFilter brightness;
  brightness.SetBrightness(0.001f * static_cast<float>(state.range(2)));
  for (auto _ : state) {
    brightness.Process(frame);
    benchmark::DoNotOptimize(frame.ConstData());
  }
}

void FindSpotOnly(benchmark::State& state) {
  const CameraFrame camera(static_cast<std::uint32_t>(state.range(0)),
                           static_cast<std::uint32_t>(state.range(1)));
  tracking::ImageBuffer frame;
  video::GrayScaleFilter().Process(camera.view, frame);
  for (auto _ : state) {
    tracking::ImageBuffer out = frame; // shared, as the handler gets it
    benchmark::DoNotOptimize(tracking::FindSpot(out, 125));
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Memcpy)->Apply(Sizes);
BENCHMARK(FramePath)->Apply(Sizes);
BENCHMARK(GrayOnly)->Apply(Sizes);
BENCHMARK(BrightnessOnly)
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, -100})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(FindSpotOnly)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
