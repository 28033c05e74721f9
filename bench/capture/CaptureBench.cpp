// The capture worker must keep up with the camera: the program runs for days, and a worker that
// falls behind fills the 120-frame queue and then drops frames. Two measures:
// - WorkerChain1080p: one BGRx 1920x1080 frame through the queue, gray, brightness, a frame
//   handler that thresholds, finds the spot and draws both cross hairs, and out to a counting
//   pane end; against MemcpyFrame1080p, a plain copy of the same camera frame in the same run.
// - LiveTestSource1080p30: ORVELLA_CAMERA-style live videotestsrc at 1920x1080, 30 fps, through
//   CaptureSource and the real pane for ORVELLA_BENCH_SECONDS (default 10) seconds; reports the
//   frames handled, shown and dropped.
// Runs on the offscreen platform, so it needs no display.
#include "tracking/SpotAnalysis.h"
#include "video/BrightnessFilter.h"
#include "video/CaptureSource.h"
#include "video/CaptureWorker.h"
#include "video/GenericFilter.h"
#include "video/GrayScaleFilter.h"
#include "video/VideoPane.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 1920, kHeight = 1080;

// A BGRx camera frame, dark with a bright 40 x 40 spot, shared by every queued frame.
const std::vector<std::uint8_t>& CameraPixels() {
  static const std::vector<std::uint8_t> pixels = [] {
    std::vector<std::uint8_t> p(std::size_t{kWidth} * kHeight * 4, 20);
    for (std::uint32_t y = 500; y < 540; ++y)
      std::memset(&p[(std::size_t{y} * kWidth + 900) * 4], 250, 40 * 4);
    return p;
  }();
  return pixels;
}

class SharedFrame : public video::CapturedFrame {
public:
  video::RawFrame View() const override {
    video::RawFrame f;
    f.format = video::PixelFormat::BGRx;
    f.width = kWidth;
    f.height = kHeight;
    f.planes[0] = CameraPixels().data();
    f.strides[0] = kWidth * 4;
    return f;
  }
};

// The program's frame handler with the analysis on: threshold, centre, cross hairs.
void AnalyseFrame(const tracking::ImageBuffer&, tracking::ImageBuffer& out, bool&) {
  if (auto centre = tracking::FindSpot(out, 125)) {
    tracking::DrawVerticalCrossHair(tracking::RoundHalfEven(centre->x), out);
    tracking::DrawHorizontalCrossHair(tracking::RoundHalfEven(centre->y), out);
  }
}

void MemcpyFrame1080p(benchmark::State& state) {
  const auto& source = CameraPixels();
  std::vector<std::uint8_t> target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}
BENCHMARK(MemcpyFrame1080p)->Unit(benchmark::kMillisecond);

void WorkerChain1080p(benchmark::State& state) {
  video::FrameQueue queue;
  video::GrayScaleFilter gray;
  video::BrightnessFilter brightness;
  brightness.SetBrightness(-0.1f);
  video::GenericFilter filter;
  filter.OnProcessData = AnalyseFrame;
  std::atomic<std::uint64_t> shown{0};
  std::shared_ptr<const tracking::ImageBuffer> held; // the pane keeps the previous picture
  video::FrameStages stages;
  stages.toGray = [&](const video::RawFrame& f, tracking::ImageBuffer& out) {
    gray.Process(f, out);
  };
  stages.adjust = [&](tracking::ImageBuffer& f) { brightness.Process(f); };
  stages.filter = &filter;
  stages.show = [&](std::shared_ptr<const tracking::ImageBuffer> f) {
    held = std::move(f);
    ++shown;
  };
  video::CaptureWorker worker(queue);
  worker.SetStages(std::move(stages));
  worker.Start();
  for (auto _ : state) {
    const auto before = worker.HandledCount() + worker.FailedCount();
    queue.Push(std::make_unique<SharedFrame>());
    while (worker.HandledCount() + worker.FailedCount() == before)
      std::this_thread::yield();
  }
  worker.Stop();
  state.counters["failed"] = static_cast<double>(worker.FailedCount());
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(WorkerChain1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

void LiveTestSource1080p30(benchmark::State& state) {
  const char* secondsText = std::getenv("ORVELLA_BENCH_SECONDS");
  const int seconds = secondsText ? std::atoi(secondsText) : 10;
  setenv("ORVELLA_CAMERA",
         "videotestsrc is-live=true pattern=ball "
         "! video/x-raw,format=BGRx,width=1920,height=1080,framerate=30/1",
         1);
  for (auto _ : state) {
    video::GrayScaleFilter gray;
    video::BrightnessFilter brightness;
    video::GenericFilter filter;
    filter.OnProcessData = AnalyseFrame;
    video::VideoPane pane;
    pane.resize(640, 360);
    pane.show();
    video::CaptureSource source;
    source.SetChain(gray, brightness, filter, pane);
    source.Start();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    source.Stop();
    state.counters["handled"] = static_cast<double>(source.Worker().HandledCount());
    state.counters["failed"] = static_cast<double>(source.Worker().FailedCount());
    state.counters["dropped"] = static_cast<double>(source.Queue().DroppedCount());
    state.counters["shown"] = static_cast<double>(pane.ShownCount());
    state.counters["fps"] =
        static_cast<double>(source.Worker().HandledCount()) / static_cast<double>(seconds);
  }
}
BENCHMARK(LiveTestSource1080p30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
