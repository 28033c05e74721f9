/*
 * Converts between caps and VideoMode values. ModesFromCaps reads each structure's format, width,
 * height and framerate fields as lists of fixed values and crosses them. ModeFromFixedCaps accepts
 * only caps that yield exactly one mode. CapsForMode builds the caps for one mode.
 */
#include "video/VideoModeCaps.h"

#include <algorithm>

namespace video {

namespace {

// The fixed values of one field: the value itself, or the members of a list.
std::vector<const GValue*> FixedValues(const GstStructure* s, const char* field, GType type) {
  // A missing field, a range, or a value of another type gives an empty vector; inside a list,
  // members of another type are skipped.
  std::vector<const GValue*> values;
  const GValue* value = gst_structure_get_value(s, field);
  if (!value)
    return values;
  if (G_VALUE_HOLDS(value, type)) {
    values.push_back(value);
  } else if (GST_VALUE_HOLDS_LIST(value)) {
    for (guint i = 0; i < gst_value_list_get_size(value); ++i) {
      const GValue* item = gst_value_list_get_value(value, i);
      if (G_VALUE_HOLDS(item, type))
        values.push_back(item);
    }
  }
  return values;
}

} // namespace

std::vector<VideoMode> ModesFromCaps(const GstCaps* caps) {
  std::vector<VideoMode> modes;
  if (!caps || gst_caps_is_any(caps))
    return modes;
  for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
    const GstStructure* s = gst_caps_get_structure(caps, i);
    std::vector<std::string> formats;
    if (gst_structure_has_name(s, "video/x-raw")) {
      for (const GValue* v : FixedValues(s, "format", G_TYPE_STRING))
        formats.emplace_back(g_value_get_string(v));
    } else if (gst_structure_has_name(s, kJpegFormat)) {
      formats.emplace_back(kJpegFormat);
    }
    const auto widths = FixedValues(s, "width", G_TYPE_INT);
    const auto heights = FixedValues(s, "height", G_TYPE_INT);
    const auto rates = FixedValues(s, "framerate", GST_TYPE_FRACTION);
    // Every combination counts, so formats {YUY2}, widths {640, 1280}, heights {480, 720} and one
    // rate give four modes, 640x720 among them. A structure missing any field, or of another media
    // type, contributes none.
    for (const auto& format : formats)
      for (const GValue* w : widths)
        for (const GValue* h : heights)
          for (const GValue* r : rates) {
            VideoMode mode{format, g_value_get_int(w), g_value_get_int(h),
                           gst_value_get_fraction_numerator(r),
                           gst_value_get_fraction_denominator(r)};
            // The linear search keeps only the first occurrence, so the order follows the caps.
            if (std::find(modes.begin(), modes.end(), mode) == modes.end())
              modes.push_back(mode);
          }
  }
  return modes;
}

std::optional<VideoMode> ModeFromFixedCaps(const GstCaps* caps) {
  if (!caps || gst_caps_get_size(caps) == 0)
    return std::nullopt;
  const auto modes = ModesFromCaps(caps);
  // ANY caps, or caps offering several modes, have no single mode.
  if (modes.size() != 1)
    return std::nullopt;
  return modes.front();
}

GstCaps* CapsForMode(const VideoMode& mode) {
  // JPEG caps carry no format field and raw caps name the format string; both then get the size
  // and the rate.
  GstCaps* caps = mode.format == kJpegFormat
                      ? gst_caps_new_empty_simple(kJpegFormat)
                      : gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING,
                                            mode.format.c_str(), nullptr);
  gst_caps_set_simple(caps, "width", G_TYPE_INT, mode.width, "height", G_TYPE_INT, mode.height,
                      "framerate", GST_TYPE_FRACTION, mode.fpsNum, mode.fpsDen, nullptr);
  return caps;
}

} // namespace video
