#include "video/CaptureSource.h"
#include "common/test_support.h"
#include "platform/AppError.h"
#include "tracking/ImageBuffer.h"
#include "video/BrightnessFilter.h"
#include "video/GenericFilter.h"
#include "video/GrayScaleFilter.h"
#include "video/VideoPane.h"

#include "common/TestCamera.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using test::CameraEnvironment;
constexpr const char* kSpotSource = test::kSpotCamera;

// The window's chain, with a frame handler that finds the spot as the program's does: the mean
// column and row of the pixels above the threshold.
struct Chain {
  video::GrayScaleFilter gray;
  video::BrightnessFilter brightness;
  video::GenericFilter filter;
  video::VideoPane pane;

  std::atomic<int> calls{0};
  std::atomic<bool> inHandler{false};
  std::atomic<bool> offWorker{false};
  std::atomic<double> centreX{-1}, centreY{-1};
  std::thread::id mainThread = std::this_thread::get_id();
  std::chrono::milliseconds handlerDelay{0};
  std::mutex timesMutex;
  std::vector<std::chrono::steady_clock::time_point> times; // of every frame the handler saw

  Chain() {
    filter.OnProcessData = [this](const tracking::ImageBuffer&, tracking::ImageBuffer& out, bool&) {
      inHandler = true;
      {
        std::lock_guard lock(timesMutex);
        times.push_back(std::chrono::steady_clock::now());
      }
      if (std::this_thread::get_id() == mainThread)
        offWorker = true;
      double sumX = 0, sumY = 0, count = 0;
      for (std::uint32_t y = 0; y < out.Height(); ++y)
        for (std::uint32_t x = 0; x < out.Width(); ++x)
          if (out.GetGray(x, y) > 125) {
            sumX += x;
            sumY += y;
            ++count;
          }
      if (count > 0) {
        centreX = sumX / count;
        centreY = sumY / count;
      }
      std::this_thread::sleep_for(handlerDelay);
      ++calls;
      inHandler = false;
    };
  }
};

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// Frames from the camera must travel the whole chain on the worker and the handler must see the
// picture where it is: a wrong stride, format or row order moves the centre. The pane gets the
// frames on the main thread.
TEST(CaptureSource, FramesReachTheHandlerOnTheWorkerAndThePane) {
  CameraEnvironment camera(kSpotSource);
  Chain chain;
  video::CaptureSource source;
  source.SetChain(chain.gray, chain.brightness, chain.filter, chain.pane);
  EXPECT_EQ(source.DeviceName(), "Default");

  source.Start();
  ASSERT_TRUE(source.IsCapturing());
  ASSERT_TRUE(WaitFor([&] { return chain.calls >= 5 && chain.pane.CurrentFrame() != nullptr; }));
  EXPECT_FALSE(chain.offWorker);
  EXPECT_DOUBLE_EQ(chain.centreX, 109.5);
  EXPECT_DOUBLE_EQ(chain.centreY, 49.5);
  const auto shown = chain.pane.CurrentFrame();
  EXPECT_EQ(shown->Width(), 320u);
  EXPECT_EQ(shown->Height(), 120u);
  EXPECT_EQ(shown->GetGray(110, 50), 255);
  EXPECT_EQ(shown->GetGray(5, 5), 0);

  EXPECT_EQ(source.OpenDevicePath(), "");
  const auto mode = source.CurrentMode();
  ASSERT_TRUE(mode.has_value());
  EXPECT_EQ(mode->width, 320);
  EXPECT_EQ(mode->height, 120);
  EXPECT_EQ(source.Queue().DroppedCount(), 0u);
  source.Stop();
  EXPECT_FALSE(source.IsCapturing());
  EXPECT_FALSE(source.CurrentMode().has_value());
  EXPECT_TRUE(source.VideoModes().empty());
}

// After Stop returns no frame may reach the handler, also while one was in the handler when Stop
// was called; and Start resumes the same camera.
TEST(CaptureSource, StopEndsDeliveryAndStartResumes) {
  CameraEnvironment camera(kSpotSource);
  Chain chain;
  chain.handlerDelay = 20ms;
  video::CaptureSource source;
  source.SetChain(chain.gray, chain.brightness, chain.filter, chain.pane);

  source.Start();
  ASSERT_TRUE(WaitFor([&] { return chain.calls >= 3 && chain.inHandler; }));
  source.Stop();
  EXPECT_FALSE(chain.inHandler);
  const int callsAtStop = chain.calls;
  std::this_thread::sleep_for(200ms);
  QCoreApplication::processEvents();
  EXPECT_EQ(chain.calls, callsAtStop);
  source.Stop(); // a second Stop does nothing

  source.Start();
  EXPECT_TRUE(WaitFor([&] { return chain.calls > callsAtStop; }));
  source.Start(); // already capturing: nothing
  EXPECT_TRUE(source.IsCapturing());
}

// Closing the window while frames flow must neither crash nor hang: the source goes first, then
// the widgets, and events still queued for the pane go with it.
TEST(CaptureSource, DestroyingWhileFramesFlowIsClean) {
  CameraEnvironment camera(kSpotSource);
  for (int round = 0; round < 3; ++round) {
    auto chain = std::make_unique<Chain>();
    auto source = std::make_unique<video::CaptureSource>();
    source->SetChain(chain->gray, chain->brightness, chain->filter, chain->pane);
    source->Start();
    ASSERT_TRUE(WaitFor([&] { return chain->calls >= 2; }));
    source.reset();
    chain.reset();
    QCoreApplication::processEvents();
  }
}

// No camera is not an error: "None", a name no device has, and "Default" with no camera and no
// test source all start nothing and deliver nothing.
TEST(CaptureSource, NoDeviceStartsNothingWithoutError) {
  CameraEnvironment camera(nullptr);
  Chain chain;
  video::CaptureSource source;
  source.SetChain(chain.gray, chain.brightness, chain.filter, chain.pane);
  const bool cameraPresent = !source.ListDevices().empty();
  for (const char* name : {"None", "A camera that is not there", "Default"}) {
    if (std::string(name) == "Default" && cameraPresent)
      continue; // this machine has a camera: "Default" would open it
    source.SetDeviceName(name);
    EXPECT_NO_THROW(source.Start()) << name;
    EXPECT_FALSE(source.IsCapturing()) << name;
    EXPECT_TRUE(source.VideoModes().empty()) << name;
    EXPECT_EQ(source.OpenDevicePath(), "") << name;
  }
  std::this_thread::sleep_for(100ms);
  QCoreApplication::processEvents();
  EXPECT_EQ(chain.calls, 0);
  EXPECT_EQ(chain.pane.CurrentFrame(), nullptr);
}

// A source that exists but cannot run must raise an error that names the failing step, leave
// the capture stopped, and let a later Start with a working source run.
TEST(CaptureSource, ASourceThatCannotStartRaisesAnError) {
  struct Case {
    const char* description;
    const char* messageStart;
  };
  const Case cases[] = {
      {"filesrc location=/nonexistent/orvella-camera ! rawvideoparse width=4 height=4",
       "Can't start capture. "},
      {"audiotestsrc is-live=true", "Can't build capture pipeline"},
      {"no-such-element-in-gstreamer", "Can't create capture source"},
  };
  for (const auto& c : cases) {
    CameraEnvironment camera(c.description);
    Chain chain;
    video::CaptureSource source;
    source.SetChain(chain.gray, chain.brightness, chain.filter, chain.pane);
    try {
      source.Start();
      ADD_FAILURE() << c.description << ": no error";
    } catch (const platform::AppError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.messageStart, 0), 0u)
          << c.description << ": " << error.what();
    }
    EXPECT_FALSE(source.IsCapturing()) << c.description;

    CameraEnvironment working(kSpotSource);
    source.Start();
    EXPECT_TRUE(WaitFor([&] { return chain.calls > 0; })) << c.description;
  }
}

// Choosing a mode restarts the capture with it; a new device name forgets the mode.
TEST(CaptureSource, SetVideoModeRestartsWithThatMode) {
  CameraEnvironment camera("videotestsrc is-live=true");
  Chain chain;
  video::CaptureSource source;
  source.SetChain(chain.gray, chain.brightness, chain.filter, chain.pane);
  source.Start();
  ASSERT_TRUE(source.IsCapturing());

  const video::VideoMode wanted{"GRAY8", 64, 48, 15, 1};
  source.SetVideoMode(wanted);
  ASSERT_TRUE(source.IsCapturing());
  EXPECT_EQ(source.CurrentMode(), wanted);
  ASSERT_TRUE(WaitFor([&] {
    auto f = chain.pane.CurrentFrame();
    return f && f->Width() == 64 && f->Height() == 48;
  }));

  source.Stop();
  source.SetDeviceName("None");
  source.SetDeviceName("Default");
  source.Start();
  ASSERT_TRUE(source.IsCapturing());
  EXPECT_NE(source.CurrentMode(), wanted);
}

// The frames of each opening of the stream: frames more than a second apart belong to
// different openings.
std::vector<std::size_t> BurstSizes(Chain& chain, std::vector<std::chrono::milliseconds>* gaps) {
  std::lock_guard lock(chain.timesMutex);
  std::vector<std::size_t> sizes;
  for (std::size_t i = 0; i < chain.times.size(); ++i) {
    const auto gap = i == 0 ? 0ms
                            : std::chrono::duration_cast<std::chrono::milliseconds>(
                                chain.times[i] - chain.times[i - 1]);
    if (i == 0 || gap > 1s) {
      sizes.push_back(0);
      if (i > 0 && gaps)
        gaps->push_back(gap);
    }
    ++sizes.back();
  }
  return sizes;
}

// Writes count PNG pictures f0.png, f1.png ... of size x size pixels into folder.
void WritePictures(const QString& folder, int first, int count, int size) {
  for (int i = first; i < first + count; ++i) {
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/f%1.png").arg(i), "PNG"));
  }
}

// A camera whose stream ends (unplugged) or fails (taken by another program, a driver error)
// while the program runs must not end the capture for good nor bother the user: the source opens
// the same device again after a pause, and again, until a stream runs; each opening here
// delivers its frames afresh. Catches a capture that silently stays dead for the rest of an
// overnight run, one that shows an error box on the capture's account, and one that spins
// reopening without a pause.
TEST(CaptureSource, AStreamThatEndsOrFailsIsOpenedAgain) {
  QTemporaryDir pictures;
  ASSERT_TRUE(pictures.isValid());
  // Three 8 x 8 pictures, then a 16 x 16 one that the caps refuse: an error after three frames.
  WritePictures(pictures.path(), 0, 3, 8);
  WritePictures(pictures.path(), 3, 1, 16);
  const std::string failing = "multifilesrc location=" + pictures.path().toStdString()
                              + "/f%d.png caps=image/png,framerate=30/1 ! pngdec "
                                "! video/x-raw,width=8,height=8";
  struct Case {
    std::string description;
    std::size_t framesPerOpening;
  };
  const Case cases[] = {
      {"videotestsrc is-live=true num-buffers=5 ! video/x-raw,width=32,height=24,framerate=30/1",
       5},
      {failing, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    CameraEnvironment camera(c.description.c_str());
    test::BoxRecorder boxes;
    test::BeepCounter beeps;
    Chain chain;
    video::CaptureSource source;
    source.SetChain(chain.gray, chain.brightness, chain.filter, chain.pane);
    source.Start();
    ASSERT_TRUE(
        WaitFor([&] { return chain.calls >= static_cast<int>(3 * c.framesPerOpening); }, 20s));
    EXPECT_TRUE(source.IsCapturing());
    EXPECT_GE(source.ReopenCount(), 2u);
    source.Stop();

    std::vector<std::chrono::milliseconds> gaps;
    const auto bursts = BurstSizes(chain, &gaps);
    ASSERT_GE(bursts.size(), 3u);
    for (std::size_t i = 0; i + 1 < bursts.size(); ++i) // the last one may have been cut short
      EXPECT_EQ(bursts[i], c.framesPerOpening) << "opening " << i;
    for (const auto gap : gaps)
      EXPECT_GE(gap, video::CaptureSource::kReopenInterval - 300ms);
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(beeps.Count(), 0);
    EXPECT_EQ(source.Queue().DroppedCount(), 0u);
  }
}

// Stop while the source waits to open an ended stream again must cancel that: no frame after
// Stop, no reopening, and the capture counts as stopped; a later Start runs as usual.
TEST(CaptureSource, StopCancelsAPendingReopening) {
  CameraEnvironment camera(
      "videotestsrc is-live=true num-buffers=3 ! video/x-raw,width=32,height=24,framerate=30/1");
  Chain chain;
  video::CaptureSource source;
  source.SetChain(chain.gray, chain.brightness, chain.filter, chain.pane);
  source.Start();
  ASSERT_TRUE(WaitFor([&] { return chain.calls >= 3; }));
  WaitFor([] { return false; }, 300ms); // the end of the stream reaches the source
  source.Stop();
  EXPECT_FALSE(source.IsCapturing());
  const int callsAtStop = chain.calls;
  WaitFor([] { return false; }, video::CaptureSource::kReopenInterval + 1s);
  EXPECT_EQ(chain.calls, callsAtStop);
  EXPECT_EQ(source.ReopenCount(), 0u);

  source.Start();
  EXPECT_TRUE(WaitFor([&] { return chain.calls >= callsAtStop + 3; }));
}

} // namespace
