/*
 * Negates the reading's UTC offset and converts seconds to minutes: +3600 seconds gives -60.
 */
#include "samples/ActiveTimeBias.h"

#include "platform/AppError.h"

std::int32_t ReadActiveTimeBias(const std::optional<platform::LocalClock>& clock) {
  if (!clock)
    throw platform::AppError("Failed to get data for 'ActiveTimeBias'");
  return static_cast<std::int32_t>(-clock->utcOffsetSeconds / 60);
}
