#pragma once
// The local zone's bias in minutes at a moment, daylight saving included, such that universal
// time = local time + bias: positive west of Greenwich, negative east of it. Read afresh at every
// call from the zone rules (TZ, /etc/localtime), so a change of zone or of daylight saving shows
// at once. Throws platform::AppError("Failed to get data for 'ActiveTimeBias'") when the zone
// cannot tell the offset for that moment.
#include <cstdint>
#include <ctime>

std::int32_t ReadActiveTimeBias(std::time_t at = std::time(nullptr));
