#pragma once
// The camera source (the main window's VLDSCapture1): opens the camera that DeviceName names and
// feeds its frames, through the frame queue, to the capture worker, which carries them along the
// chain linked with SetChain (gray, brightness, per-frame filter, pane).
//
// Devices come from GStreamer's device monitor (class "Video/Source"). "Default" is the first
// listed device or, when the environment variable ORVELLA_CAMERA is set, the GStreamer source
// description it holds (gst-launch syntax, e.g. "videotestsrc pattern=ball is-live=true").
// Cameras that share a name are told apart by a suffix: listed in order of their device node, the
// first keeps its name, the next ones read "<name> (2)", "<name> (3)" and so on.
//
// Lives on the main thread; every function here runs there. GStreamer's streaming thread only
// queues frames; the chain runs on the worker. Destroying the source stops the capture, so
// destroy it (or call Stop) before the filters and the pane that it was linked to.
#include "video/CaptureWorker.h"
#include "video/FrameQueue.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace video {

class GrayScaleFilter;
class BrightnessFilter;
class GenericFilter;
class VideoPane;

struct CaptureDevice {
  std::string name;       // as listed, unique among the listed devices
  std::string devicePath; // the V4L2 node ("/dev/video0") when known, else ""
};

// One way the camera can deliver frames. format is the raw format's GStreamer name ("YUY2",
// "NV12", "BGRx"...) or, for compressed frames, the media type ("image/jpeg").
struct VideoMode {
  std::string format;
  int width = 0;
  int height = 0;
  int fpsNum = 0;
  int fpsDen = 1;
  bool operator==(const VideoMode&) const = default;
};

class CaptureSource : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kDefaultDevice = "Default";
  static constexpr const char* kNoDevice = "None";

  explicit CaptureSource(QObject* parent = nullptr);
  ~CaptureSource() override; // stops the capture

  // "Default" from creation; "None" for no device; or a name that ListDevices gives. Setting it
  // does not restart a running capture: the next Start opens that device. A new name forgets
  // the mode chosen with SetVideoMode.
  std::string DeviceName() const { return deviceName_; }
  void SetDeviceName(const std::string& name);

  // The cameras present now (the test source of ORVELLA_CAMERA is not listed).
  std::vector<CaptureDevice> ListDevices() const;

  // Links the chain that frames travel: gray -> brightness -> filter -> pane. The objects must
  // outlive the capture (or the next SetChain). Only while stopped; the window calls it once,
  // before the first Start.
  void SetChain(GrayScaleFilter& gray, BrightnessFilter& brightness, GenericFilter& filter,
                VideoPane& pane);
  // For tests and benchmarks: any stages, linked the same way.
  void SetStages(FrameStages stages);

  // If not capturing, opens the device that DeviceName names and runs it. "None", a name that no
  // listed device has, or "Default" with no camera and no ORVELLA_CAMERA: nothing runs and no
  // error. A device that exists but cannot be started throws platform::AppError naming the step
  // that failed ("Can't start capture" and GStreamer's reason); the capture then stays stopped.
  // If capturing: nothing.
  //
  // Once started, the capture outlives its stream: when the stream ends or fails (the camera is
  // unplugged or taken by another program, the source posts an error or its end), nothing is
  // shown; the source closes it and opens the same device again every kReopenInterval until a
  // stream runs. It stays capturing meanwhile; the frame handler simply gets no frames.
  void Start();
  // Stops the pipeline, drops the queued frames and waits for the frame in hand: once Stop
  // returns, no frame reaches the chain until the next Start. Cancels a pending reopening. Not
  // capturing: nothing.
  void Stop();
  // Between a Start and a Stop, also while waiting to reopen a stream that ended.
  bool IsCapturing() const;

  // The V4L2 node of the device now open; "" when none is open or for the test source.
  std::string OpenDevicePath() const;
  // What the open device offers, one entry per format, size and frame rate (ranges are left
  // out); empty when none is open.
  std::vector<VideoMode> VideoModes() const;
  // The mode the open device delivers now; nothing when none is open.
  std::optional<VideoMode> CurrentMode() const;
  // Asks for mode from now on; restarts a running capture with it (and may throw as Start).
  void SetVideoMode(const VideoMode& mode);

  // The queue between the camera and the worker (drop count for tests and benchmarks).
  const FrameQueue& Queue() const { return queue_; }
  const CaptureWorker& Worker() const { return worker_; }
  // Streams opened again after the previous one ended or failed, since the source was made.
  std::uint64_t ReopenCount() const { return reopened_; }

  static constexpr std::chrono::milliseconds kReopenInterval{2000};

private:
  struct Pipeline;

  // Builds and runs a pipeline for DeviceName into pipeline_, or leaves it empty when there is
  // no such device. Throws platform::AppError as Start does. waitForFirstFrame: wait (boundedly)
  // for the first frame or error, so that a failure at start is reported to the caller.
  void OpenStream(bool waitForFirstFrame);
  // Main thread, queued from the streaming thread: the stream of that pipeline ended or failed.
  void OnStreamEnded(std::uint64_t generation);
  void Reopen();

  std::string deviceName_ = kDefaultDevice;
  std::optional<VideoMode> requestedMode_;
  FrameQueue queue_;
  CaptureWorker worker_{queue_};
  VideoPane* pane_ = nullptr;
  std::unique_ptr<Pipeline> pipeline_;
  bool capturing_ = false;       // from a Start that ran a stream until Stop
  std::uint64_t generation_ = 0; // tells each pipeline's end from a later pipeline's
  std::uint64_t reopened_ = 0;
  QTimer reopenTimer_;
};

} // namespace video
