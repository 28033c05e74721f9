/*
 * Turns a GStreamer sample into a RawFrame view. The destructor releases the mapping and the
 * sample reference. View maps the buffer read-only on its first call and reuses that mapping
 * afterwards, so every RawFrame it returns points into pixels that stay valid until this object is
 * destroyed.
 */
#include "video/GstCapturedFrame.h"

#include <optional>
#include <stdexcept>

namespace video {

namespace {

// Only the eight formats that RawFrame knows map across; any other GStreamer format gives nothing,
// which View turns into an exception.
std::optional<PixelFormat> ToPixelFormat(GstVideoFormat format) {
  switch (format) {
  case GST_VIDEO_FORMAT_BGRx:
    return PixelFormat::BGRx;
  case GST_VIDEO_FORMAT_RGBx:
    return PixelFormat::RGBx;
  case GST_VIDEO_FORMAT_RGB:
    return PixelFormat::RGB;
  case GST_VIDEO_FORMAT_BGR:
    return PixelFormat::BGR;
  case GST_VIDEO_FORMAT_GRAY8:
    return PixelFormat::GRAY8;
  case GST_VIDEO_FORMAT_I420:
    return PixelFormat::I420;
  case GST_VIDEO_FORMAT_NV12:
    return PixelFormat::NV12;
  case GST_VIDEO_FORMAT_YUY2:
    return PixelFormat::YUY2;
  default:
    return std::nullopt;
  }
}

} // namespace

GstCapturedFrame::~GstCapturedFrame() {
  if (isMapped_)
    gst_video_frame_unmap(&mapped_);
  gst_sample_unref(sample_);
}

RawFrame GstCapturedFrame::View() const {
  // A failed map leaves isMapped_ false, so a later call tries again.
  if (!isMapped_) {
    GstVideoInfo info;
    GstCaps* caps = gst_sample_get_caps(sample_);
    GstBuffer* buffer = gst_sample_get_buffer(sample_);
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps))
      throw std::runtime_error("frame without video caps");
    if (!gst_video_frame_map(&mapped_, &info, buffer, GST_MAP_READ))
      throw std::runtime_error("frame cannot be mapped");
    isMapped_ = true;
  }
  const auto format = ToPixelFormat(GST_VIDEO_FRAME_FORMAT(&mapped_));
  if (!format)
    throw std::runtime_error("unexpected pixel format");
  RawFrame frame;
  frame.format = *format;
  frame.width = GST_VIDEO_FRAME_WIDTH(&mapped_);
  frame.height = GST_VIDEO_FRAME_HEIGHT(&mapped_);
  // RawFrame has room for three planes, so a frame reporting more keeps only the first three.
  const guint planes = std::min<guint>(GST_VIDEO_FRAME_N_PLANES(&mapped_), 3);
  for (guint i = 0; i < planes; ++i) {
    frame.planes[i] = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped_, i));
    frame.strides[i] = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped_, i);
  }
  // Only an explicit 0..255 range counts as full; any other reported range is treated as video
  // range.
  frame.lumaRange = mapped_.info.colorimetry.range == GST_VIDEO_COLOR_RANGE_0_255
                        ? LumaRange::Full
                        : LumaRange::Limited;
  return frame;
}

} // namespace video
