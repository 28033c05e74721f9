#pragma once
// The local zone's bias in minutes at a reading of the local clock (platform::ReadLocalClock),
// daylight saving included, such that universal time = local time + bias: positive west of
// Greenwich, negative east of it. Taken from the same reading as the local clock, which reads the
// zone rules afresh, so a change of zone or of daylight saving shows at the next reading and the
// bias always belongs to the clock it is added to. Throws
// platform::AppError("Failed to get data for 'ActiveTimeBias'") when the reading is empty: the
// zone could not tell the local time of that moment.
#include "platform/DateTime.h"

#include <cstdint>
#include <optional>

std::int32_t ReadActiveTimeBias(const std::optional<platform::LocalClock>& clock);
