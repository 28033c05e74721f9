#pragma once
// The name of a default-name or hourly save: the program folder, the local date-time as
// "mmddyy-hhmmssampm", then ".txt" ("/opt/orvella/031524-020709PM.txt"). Pure; any thread.
#include "platform/FormatSettings.h"

#include <string>

namespace samples {

// `folder` ends with "/" (GetProgramFolder); `now` is a local date-time (platform::NowLocal).
// Throws platform::AppError for a date-time outside years 1 to 9999.
std::string DefaultFileName(const std::string& folder, double now,
                            const platform::FormatSettings& settings);

} // namespace samples
