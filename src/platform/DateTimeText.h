#pragma once
// The texts of a date-time: the data line's "mm/dd/yy hh:mm:ssampm", the default file name's
// "mmddyy-hhmmssampm" and the chart's X-axis label. All round to the millisecond first and use the
// 12-hour clock where the pattern has "ampm". Pure functions, safe on any thread.
//
// Where the AM or PM text of the settings is empty, "AM" or "PM" is written instead, in all three
// texts: without it a time would lose its half of the day, default names twelve hours apart would
// collide, and a 12-hour axis label would read the same at 02:07 and at 14:07.
#include "platform/FormatSettings.h"

#include <string>

namespace platform {

// Appends "mm/dd/yy hh:mm:ssampm" with the settings' separators and AM/PM texts, for example
// "03/15/24 02:07:09PM". Throws AppError("Invalid date-time value") for a date-time outside
// years 1 to 9999 or not finite.
void AppendDataDateTime(std::string& out, double dateTime, const FormatSettings& settings);
std::string FormatDataDateTime(double dateTime, const FormatSettings& settings);

// "mmddyy-hhmmssampm", for example "031524-020709PM". Same failure as above.
std::string FormatFileNameDateTime(double dateTime, const FormatSettings& settings);

// The chart's X-axis label: the date in the short date format, then, unless the time is exactly
// midnight, a blank and the time in the long time format; day and month names from the settings.
// A date-time carries no zone, so a pattern's zone (%Z, %z) and seconds since 1970 (%s) are left
// out, with the blank that separates them from the rest. The same value always gives the same text.
// An invalid date-time gives an empty text (a label has no way to fail).
std::string FormatAxisLabel(double dateTime, const FormatSettings& settings);

} // namespace platform
