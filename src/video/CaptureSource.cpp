#include "video/CaptureSource.h"

#include "platform/AppError.h"
#include "video/BrightnessFilter.h"
#include "video/DeviceList.h"
#include "video/GenericFilter.h"
#include "video/GrayScaleFilter.h"
#include "video/GstCapturedFrame.h"
#include "video/GstInit.h"
#include "video/VideoModeCaps.h"
#include "video/VideoPane.h"

#include <gst/app/gstappsink.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace video {

namespace {

// The formats the gray filter reads directly; videoconvert passes any of them through untouched
// and converts anything else to the first.
constexpr const char* kSinkCaps =
    "video/x-raw,format=(string){BGRx,GRAY8,YUY2,I420,NV12,RGBx,RGB,BGR}";

// How long Start waits for the first frame or an error before it takes the camera as running.
// A camera that is slow to deliver is not an error, so this only bounds the wait.
constexpr auto kStartWait = std::chrono::seconds(2);

std::string ErrorText(GError* error) {
  std::string text = error && error->message ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

} // namespace

struct CaptureSource::Pipeline {
  GstElement* pipeline = nullptr;
  GstElement* source = nullptr; // owned by pipeline
  DeviceRef device;             // null for the ORVELLA_CAMERA source
  std::string devicePath;
  std::atomic<bool> firstFrame{false};
  std::atomic<bool> ended{false}; // the stream has posted its end or an error
  FrameQueue* queue = nullptr;
  // Called once, on the thread that posts the end or the error; must not block.
  std::function<void()> onEnded;

  mutable std::mutex errorMutex;
  std::string firstError; // guarded by errorMutex

  ~Pipeline() {
    if (pipeline) {
      gst_element_set_state(pipeline, GST_STATE_NULL); // joins the streaming threads
      GstBus* bus = gst_element_get_bus(pipeline);
      gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
      gst_object_unref(bus);
      gst_object_unref(pipeline);
    }
  }

  // GStreamer's streaming thread: only queue the sample, never wait here.
  static GstFlowReturn OnNewSample(GstAppSink* sink, gpointer data) {
    auto* self = static_cast<Pipeline*>(data);
    if (GstSample* sample = gst_app_sink_pull_sample(sink)) {
      self->queue->Push(std::make_unique<GstCapturedFrame>(sample));
      self->firstFrame.store(true);
    }
    return GST_FLOW_OK;
  }

  // Every message, on the thread that posts it. Only the end of the stream and errors matter;
  // all messages are dropped here, so nothing piles up on the bus over a run of days.
  static GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
    auto* self = static_cast<Pipeline*>(data);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      std::string text = ErrorText(error);
      std::lock_guard lock(self->errorMutex);
      if (self->firstError.empty())
        self->firstError = std::move(text);
    }
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR
        || GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
      if (!self->ended.exchange(true) && self->onEnded)
        self->onEnded();
    }
    return GST_BUS_DROP;
  }

  // The first error the pipeline posted, or "".
  std::string PendingError() const {
    std::lock_guard lock(errorMutex);
    return firstError;
  }

  GstPad* SourcePad() const { return gst_element_get_static_pad(source, "src"); }
};

CaptureSource::CaptureSource(QObject* parent) : QObject(parent) {
  reopenTimer_.setSingleShot(true);
  reopenTimer_.setInterval(kReopenInterval);
  connect(&reopenTimer_, &QTimer::timeout, this, &CaptureSource::Reopen);
}

CaptureSource::~CaptureSource() {
  Stop();
}

void CaptureSource::SetDeviceName(const std::string& name) {
  if (name != deviceName_)
    requestedMode_.reset();
  deviceName_ = name;
}

std::vector<CaptureDevice> CaptureSource::ListDevices() const {
  std::vector<CaptureDevice> devices;
  for (auto& listed : ListVideoDevices())
    devices.push_back(listed.info);
  return devices;
}

void CaptureSource::SetChain(GrayScaleFilter& gray, BrightnessFilter& brightness,
                             GenericFilter& filter, VideoPane& pane) {
  if (IsCapturing())
    return;
  FrameStages stages;
  stages.toGray = [&gray](const RawFrame& frame, tracking::ImageBuffer& out) {
    gray.Process(frame, out);
  };
  stages.adjust = [&brightness](tracking::ImageBuffer& frame) { brightness.Process(frame); };
  stages.filter = &filter;
  stages.show = [&pane](std::shared_ptr<const tracking::ImageBuffer> frame) {
    pane.PostFrame(std::move(frame));
  };
  worker_.SetStages(std::move(stages));
  pane_ = &pane;
}

void CaptureSource::SetStages(FrameStages stages) {
  if (IsCapturing())
    return;
  worker_.SetStages(std::move(stages));
  pane_ = nullptr;
}

bool CaptureSource::IsCapturing() const {
  return capturing_;
}

void CaptureSource::Start() {
  if (IsCapturing())
    return;
  EnsureGstInitialised();
  OpenStream(true);
  capturing_ = pipeline_ != nullptr;
}

void CaptureSource::OpenStream(bool waitForFirstFrame) {
  auto p = std::make_unique<Pipeline>();
  p->queue = &queue_;
  const char* testSource = std::getenv("ORVELLA_CAMERA");
  if (deviceName_ == kNoDevice) {
    return;
  } else if (deviceName_ == kDefaultDevice && testSource && *testSource) {
    // The launch syntax cannot end a bin on a caps filter ("videotestsrc ! video/x-raw,..."
    // would read the caps as an element name); a pass-through element after it lets a
    // description end the way people write them.
    const std::string description = std::string(testSource) + " ! identity silent=true";
    GError* error = nullptr;
    p->source = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
    if (!p->source)
      throw platform::AppError("Can't create capture source. " + ErrorText(error));
    g_clear_error(&error); // a recoverable warning, if any
  } else {
    auto devices = ListVideoDevices();
    auto found = devices.begin();
    if (deviceName_ != kDefaultDevice)
      found = std::find_if(devices.begin(), devices.end(),
                           [&](const auto& d) { return d.info.name == deviceName_; });
    if (found == devices.end())
      return; // no camera: nothing runs, and that is no error
    p->device = std::move(found->device);
    p->devicePath = found->info.devicePath;
    p->source = gst_device_create_element(p->device.get(), "source");
    if (!p->source)
      throw platform::AppError("Can't create capture source for \"" + found->info.name + "\"");
  }

  // source ! capsfilter (the chosen mode) [! jpegdec] ! videoconvert ! appsink
  p->pipeline = gst_pipeline_new("capture");
  gst_bin_add(GST_BIN(p->pipeline), p->source);
  const bool jpeg = requestedMode_ && requestedMode_->format == kJpegFormat;
  GError* error = nullptr;
  GstElement* tail = gst_parse_bin_from_description(
      jpeg ? "capsfilter name=mode ! jpegdec ! videoconvert ! appsink name=sink"
           : "capsfilter name=mode ! videoconvert ! appsink name=sink",
      TRUE, &error);
  if (!tail)
    throw platform::AppError("Can't build capture pipeline. " + ErrorText(error));
  g_clear_error(&error);
  gst_bin_add(GST_BIN(p->pipeline), tail);

  if (requestedMode_) {
    GstElement* modeFilter = gst_bin_get_by_name(GST_BIN(tail), "mode");
    GstCaps* caps = CapsForMode(*requestedMode_);
    g_object_set(modeFilter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    gst_object_unref(modeFilter);
  }
  GstElement* sink = gst_bin_get_by_name(GST_BIN(tail), "sink");
  GstCaps* sinkCaps = gst_caps_from_string(kSinkCaps);
  // No clock sync (show frames as they come), no extra reference to the last frame.
  g_object_set(sink, "caps", sinkCaps, "sync", FALSE, "enable-last-sample", FALSE, "emit-signals",
               FALSE, nullptr);
  gst_caps_unref(sinkCaps);
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = &Pipeline::OnNewSample;
  gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, p.get(), nullptr);
  gst_object_unref(sink);

  if (!gst_element_link(p->source, tail))
    throw platform::AppError("Can't build capture pipeline. The camera offers no video format "
                             "that can be shown");

  // The end of the stream is handled on this thread; a notice from a pipeline that has been
  // replaced or stopped meanwhile finds another generation and is ignored.
  const std::uint64_t generation = ++generation_;
  p->onEnded = [this, generation] {
    QMetaObject::invokeMethod(
        this, [this, generation] { OnStreamEnded(generation); }, Qt::QueuedConnection);
  };
  GstBus* bus = gst_element_get_bus(p->pipeline);
  gst_bus_set_sync_handler(bus, &Pipeline::OnBusMessage, p.get(), nullptr);
  gst_object_unref(bus);

  worker_.Start(); // the queue opens before the first frame can arrive
  const auto failed = [&](const std::string& reason) {
    p.reset(); // stops the pipeline: no more frames are queued
    if (!capturing_) {
      worker_.Stop();
      if (pane_)
        pane_->DiscardPostedFrame();
    }
    throw platform::AppError("Can't start capture. " + reason);
  };
  if (gst_element_set_state(p->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    const std::string reason = p->PendingError();
    failed(reason.empty() ? "The camera cannot be started" : reason);
  }
  // Formats are agreed and the device is opened on the streaming thread, after set_state has
  // returned; wait for the first frame or the first error so that a failure is still reported
  // here. A stream that ends without an error counts as started: it is opened again later.
  const auto deadline = std::chrono::steady_clock::now() + kStartWait;
  while (waitForFirstFrame && !p->firstFrame.load() && !p->ended.load()
         && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (waitForFirstFrame && !p->firstFrame.load()) {
    if (std::string reason = p->PendingError(); !reason.empty())
      failed(reason);
  }
  pipeline_ = std::move(p);
}

void CaptureSource::OnStreamEnded(std::uint64_t generation) {
  if (!capturing_ || !pipeline_ || generation != generation_)
    return;
  // Closed here rather than on the streaming thread, which must not stop its own pipeline. The
  // worker goes on and finishes the frames that came before the end.
  pipeline_.reset();
  reopenTimer_.start();
}

void CaptureSource::Reopen() {
  if (!capturing_ || pipeline_)
    return;
  try {
    OpenStream(false); // no wait here: the window stays responsive while the camera is away
  } catch (const std::exception&) {
    // Not there yet, or not free: the next attempt comes after the interval.
  }
  if (pipeline_)
    ++reopened_;
  else
    reopenTimer_.start();
}

void CaptureSource::Stop() {
  reopenTimer_.stop();
  if (!IsCapturing())
    return;
  capturing_ = false;
  queue_.Close();    // drop what waits, refuse what comes
  pipeline_.reset(); // the streaming thread has stopped when this returns
  worker_.Stop();    // the frame in hand finishes; no stage runs after this
  if (pane_)
    pane_->DiscardPostedFrame();
}

std::string CaptureSource::OpenDevicePath() const {
  return pipeline_ ? pipeline_->devicePath : std::string();
}

std::vector<VideoMode> CaptureSource::VideoModes() const {
  if (!pipeline_)
    return {};
  GstCaps* caps = pipeline_->device ? gst_device_get_caps(pipeline_->device.get()) : nullptr;
  if (!caps) {
    GstPad* pad = pipeline_->SourcePad();
    if (!pad)
      return {};
    caps = gst_pad_query_caps(pad, nullptr);
    gst_object_unref(pad);
  }
  auto modes = ModesFromCaps(caps);
  if (caps)
    gst_caps_unref(caps);
  return modes;
}

std::optional<VideoMode> CaptureSource::CurrentMode() const {
  if (!pipeline_)
    return std::nullopt;
  GstPad* pad = pipeline_->SourcePad();
  if (!pad)
    return std::nullopt;
  GstCaps* caps = gst_pad_get_current_caps(pad);
  gst_object_unref(pad);
  auto mode = ModeFromFixedCaps(caps);
  if (caps)
    gst_caps_unref(caps);
  return mode;
}

void CaptureSource::SetVideoMode(const VideoMode& mode) {
  requestedMode_ = mode;
  if (IsCapturing()) {
    Stop();
    Start();
  }
}

} // namespace video
