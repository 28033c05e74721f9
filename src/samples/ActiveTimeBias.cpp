#include "samples/ActiveTimeBias.h"

#include "platform/AppError.h"

#include <ctime>

std::int32_t ReadActiveTimeBias(std::time_t at) {
  // localtime_r rereads the zone when TZ changes; tzset also catches a changed /etc/localtime.
  tzset();
  std::tm local{};
  if (!localtime_r(&at, &local))
    throw platform::AppError("Failed to get data for 'ActiveTimeBias'");
  return static_cast<std::int32_t>(-local.tm_gmtoff / 60);
}
